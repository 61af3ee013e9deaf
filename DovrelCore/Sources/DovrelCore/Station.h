#pragma once

#include "DovrelCore/Coordinate.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace DovrelCore {

// A stop as the timetable service names it; `id` is its identity.
struct Station {
    QString id;
    QString name;
    QString displayName;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> probability;

    Station() = default;
    // An absent display name becomes the name.
    Station(QString id, QString name, std::optional<QString> displayName = std::nullopt,
        std::optional<double> latitude = std::nullopt, std::optional<double> longitude = std::nullopt,
        std::optional<double> probability = std::nullopt);

    // Present only when both latitude and longitude are.
    std::optional<Coordinate> coordinate() const;

    nlohmann::ordered_json toJson() const;
    // Requires "id", "name" and "displayName"; the initialiser's display-name default does not apply.
    static std::optional<Station> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const Station &) const = default;
};

size_t qHash(const Station &station, size_t seed = 0) noexcept;

} // namespace DovrelCore
