#pragma once

#include "DovrelCore/Station.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QUuid>

#include <optional>

namespace DovrelCore {

// A saved pair of stops; `id` is its identity and never changes.
struct Connection {
    QUuid id;
    Station origin;
    Station destination;

    // "origin → destination", from the stops' names.
    QString name() const;
    // The name fitted into maxLength user-perceived characters by cutting each stop name
    // with "…"; each side keeps at least one character, so tiny limits can be exceeded.
    QString shortName(int maxLength) const;

    nlohmann::ordered_json toJson() const;
    static std::optional<Connection> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const Connection &) const = default;
};

size_t qHash(const Connection &connection, size_t seed = 0) noexcept;

} // namespace DovrelCore
