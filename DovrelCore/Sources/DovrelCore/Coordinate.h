#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <optional>

namespace DovrelCore {

// A position on the Earth in degrees.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    // Great-circle distance in metres (haversine on a sphere of diameter 12,742,000 m).
    double distance(const Coordinate &other) const;

    nlohmann::ordered_json toJson() const;
    static std::optional<Coordinate> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const Coordinate &) const = default;
};

size_t qHash(const Coordinate &coordinate, size_t seed = 0) noexcept;

} // namespace DovrelCore
