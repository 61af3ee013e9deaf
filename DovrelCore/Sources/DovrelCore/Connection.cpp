#include "DovrelCore/Connection.h"

#include "DovrelCore/JsonSupport.h"

#include <QHashFunctions>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace DovrelCore {

using namespace JsonSupport;

namespace {

const QString separator = QStringLiteral(" \u2192 ");
const QString ellipsis = QStringLiteral("\u2026");
constexpr int separatorLength = 3;

QStringList graphemes(const QString &text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            clusters.append(text.sliced(start, end - start));
        start = end;
    }
    return clusters;
}

qsizetype characterCount(const QString &text)
{
    return graphemes(text).size();
}

QString firstCharacters(const QStringList &clusters, qsizetype count)
{
    return clusters.first(count).join(QString());
}

QString shortened(const QString &text, qsizetype budget)
{
    const QStringList clusters = graphemes(text);
    if (budget < 2)
        return firstCharacters(clusters, std::min<qsizetype>(1, clusters.size()));
    if (clusters.size() > budget)
        return firstCharacters(clusters, budget - 1) + ellipsis;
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
    if (characterCount(full) <= maxLength)
        return full;
    const qsizetype budget = qsizetype(maxLength) - separatorLength;
    const qsizetype destinationShare = std::min(characterCount(destination.name), budget / 2);
    const QString shortOrigin = shortened(origin.name, budget - destinationShare);
    const QString shortDestination = shortened(destination.name, budget - characterCount(shortOrigin));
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
    if (!json.is_object() || !json.contains("origin") || !json.contains("destination"))
        return std::nullopt;
    const auto idText = textField(json, "id");
    const auto id = idText ? uuidFromText(*idText) : std::nullopt;
    auto origin = Station::fromJson(json.at("origin"));
    auto destination = Station::fromJson(json.at("destination"));
    if (!id || !origin || !destination)
        return std::nullopt;
    return Connection { *id, std::move(*origin), std::move(*destination) };
}

size_t qHash(const Connection &connection, size_t seed) noexcept
{
    return qHashMulti(seed, connection.id, connection.origin, connection.destination);
}

} // namespace DovrelCore
