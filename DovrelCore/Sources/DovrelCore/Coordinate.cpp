/*
 * Measures the distance between two positions, converts them to and from JSON and hashes them in
 * line with their equality.
 */
#include "DovrelCore/Coordinate.h"

#include <QHashFunctions>

#include <cmath>
#include <numbers>

namespace DovrelCore {

namespace {

constexpr double earthDiameterMetres = 12'742'000.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double squaredSine(double angle)
{
    const double sine = std::sin(angle);
    return sine * sine;
}

// +0 and -0 compare equal, so they must hash alike.
double unsignedZero(double value)
{
    return value == 0.0 ? 0.0 : value;
}

} // namespace

double Coordinate::distance(const Coordinate &other) const
{
    const double phi1 = radians(latitude);
    const double phi2 = radians(other.latitude);
    const double deltaPhi = radians(other.latitude - latitude);
    const double deltaLambda = radians(other.longitude - longitude);
    // The haversine term: 0 for the same point, 1 for opposite points of the sphere.
    const double a = squaredSine(deltaPhi / 2.0) + std::cos(phi1) * std::cos(phi2) * squaredSine(deltaLambda / 2.0);
    // The central angle is twice the arctangent, so multiplying by the diameter replaces 2 ×
    // radius. One degree of latitude along a meridian gives about 111,195 m.
    return earthDiameterMetres * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

nlohmann::ordered_json Coordinate::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["latitude"] = latitude;
    json["longitude"] = longitude;
    return json;
}

std::optional<Coordinate> Coordinate::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto latitude = json.find("latitude");
    const auto longitude = json.find("longitude");
    // Integers pass is_number() too, so 47 is read as 47.0; a number in quotes is refused.
    if (latitude == json.end() || !latitude->is_number() || longitude == json.end() || !longitude->is_number())
        return std::nullopt;
    return Coordinate { latitude->get<double>(), longitude->get<double>() };
}

size_t qHash(const Coordinate &coordinate, size_t seed) noexcept
{
    return qHashMulti(seed, unsignedZero(coordinate.latitude), unsignedZero(coordinate.longitude));
}

} // namespace DovrelCore
