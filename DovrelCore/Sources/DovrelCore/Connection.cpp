/*
 * Names a connection, shortens that name to a limit, and converts the connection to and from JSON.
 * Lengths are counted and cut through UserPerceivedText, not in QString's UTF-16 units.
 */
#include "DovrelCore/Connection.h"

#include "DovrelCore/JsonSupport.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QHashFunctions>
#include <QStringList>

namespace DovrelCore {

using namespace JsonSupport;

namespace {

const QString separator = QStringLiteral(" \u2192 ");
const QString ellipsis = QStringLiteral("\u2026");
constexpr int separatorLength = 3;

QString shortened(const QString &text, int budget)
{
    // Below 2 there is no room for a character and the ellipsis, so one character is kept even for
    // a zero or negative budget.
    if (budget < 2)
        return UserPerceivedText::prefix(text, 1);
    if (UserPerceivedText::length(text) > budget)
        return UserPerceivedText::prefix(text, budget - 1) + ellipsis;
    return text;
}

} // namespace

QString Connection::name() const
{
    return origin.name + separator + destination.name;
}

QString Connection::shortName(int maxLength) const
{
    const QString full = name();
    if (UserPerceivedText::length(full) <= maxLength)
        return full;
    const int budget = maxLength - separatorLength;
    // The destination reserves at most half, and the origin may use the rest. For "Winterthur" and
    // "Bern" at 15, the budget is 12 and the share 4, so the origin gets 8: "Wintert… → Bern".
    const int destinationShare = std::min(UserPerceivedText::length(destination.name), budget / 2);
    const QString shortOrigin = shortened(origin.name, budget - destinationShare);
    // Uses the origin's actual length, so room a short origin leaves goes to the destination.
    const QString shortDestination = shortened(destination.name, budget - UserPerceivedText::length(shortOrigin));
    return shortOrigin + separator + shortDestination;
}

Json Connection::toJson() const
{
    Json json = Json::object();
    json["id"] = text(uuidText(id));
    json["origin"] = origin.toJson();
    json["destination"] = destination.toJson();
    return json;
}

std::optional<Connection> Connection::fromJson(const Json &json)
{
    // The contains() checks must come first, as at() throws on an absent member.
    if (!json.is_object() || !json.contains("origin") || !json.contains("destination"))
        return std::nullopt;
    const auto idText = textField(json, "id");
    const auto id = idText ? uuidFromText(*idText) : std::nullopt;
    auto origin = Station::fromJson(json.at("origin"));
    auto destination = Station::fromJson(json.at("destination"));
    // One unreadable part rejects the whole connection.
    if (!id || !origin || !destination)
        return std::nullopt;
    return Connection { *id, std::move(*origin), std::move(*destination) };
}

size_t qHash(const Connection &connection, size_t seed) noexcept
{
    return qHashMulti(seed, connection.id, connection.origin, connection.destination);
}

} // namespace DovrelCore
