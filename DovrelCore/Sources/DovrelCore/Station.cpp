/*
 * Builds stations, converts them to and from JSON and hashes them. fromJson() gives either a
 * complete station or nothing, never a partly filled one. Equality compares all six fields, and
 * qHash() covers the same six.
 */
#include "DovrelCore/Station.h"

#include "DovrelCore/JsonSupport.h"

#include <QHashFunctions>

namespace DovrelCore {

using namespace JsonSupport;

namespace {

// An absent value leaves its key out of the object instead of writing a null.
void writeIfPresent(Json &json, const char *key, const std::optional<double> &value)
{
    if (value)
        json[key] = *value;
}

size_t hashOptional(size_t seed, const std::optional<double> &value)
{
    // Presence is hashed first, so an absent value and a stored 0.0 feed the hash differently.
    seed = qHashMulti(seed, value.has_value());
    // 0.0 and -0.0 compare equal, so both are hashed as 0.0; equal stations must have equal
    // hashes.
    return value ? qHashMulti(seed, *value == 0.0 ? 0.0 : *value) : seed;
}

} // namespace

// Members are initialised in declaration order, so this->name is already filled when the display
// name falls back to it. The parameter `name` has been moved from by then and must not be read.
Station::Station(QString id, QString name, std::optional<QString> displayName, std::optional<double> latitude,
    std::optional<double> longitude, std::optional<double> probability)
    : id(std::move(id))
    , name(std::move(name))
    , displayName(displayName ? std::move(*displayName) : this->name)
    , latitude(latitude)
    , longitude(longitude)
    , probability(probability)
{
}

std::optional<Coordinate> Station::coordinate() const
{
    if (!latitude || !longitude)
        return std::nullopt;
    return Coordinate { *latitude, *longitude };
}

Json Station::toJson() const
{
    Json json = Json::object();
    json["id"] = text(id);
    json["name"] = text(name);
    json["displayName"] = text(displayName);
    writeIfPresent(json, "latitude", latitude);
    writeIfPresent(json, "longitude", longitude);
    writeIfPresent(json, "probability", probability);
    return json;
}

std::optional<Station> Station::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    auto id = textField(json, "id");
    auto name = textField(json, "name");
    auto displayName = textField(json, "displayName");
    const auto latitude = optionalNumberField(json, "latitude");
    const auto longitude = optionalNumberField(json, "longitude");
    const auto probability = optionalNumberField(json, "probability");
    // An optional number with `valid` unset rejects the whole station rather than passing as
    // absent.
    if (!id || !name || !displayName || !latitude.valid || !longitude.valid || !probability.valid)
        return std::nullopt;
    return Station(std::move(*id), std::move(*name), std::move(*displayName), latitude.value, longitude.value,
        probability.value);
}

size_t qHash(const Station &station, size_t seed) noexcept
{
    seed = qHashMulti(seed, station.id, station.name, station.displayName);
    seed = hashOptional(seed, station.latitude);
    seed = hashOptional(seed, station.longitude);
    return hashOptional(seed, station.probability);
}

} // namespace DovrelCore
