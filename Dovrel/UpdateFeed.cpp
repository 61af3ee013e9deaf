/*
 * Reads an update announcement from JSON and orders dotted version numbers. Both go through the
 * same strict version parser, so a version that parse() accepts can also be compared.
 */
#include "Dovrel/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

namespace Dovrel {

using namespace Qt::Literals::StringLiterals;

namespace {

// "1.10.2" becomes 1, 10, 2. Empty parts, as in "1..2", and suffixes such as "-beta" are refused
// by the pattern, and a number too large for 64 bits by the conversion.
std::optional<QList<quint64>> versionComponents(const QString &version)
{
    static const QRegularExpression form(u"^[0-9]+(\\.[0-9]+)*$"_s);
    if (!form.match(version).hasMatch())
        return std::nullopt;
    QList<quint64> components;
    for (const auto &part : version.split(u'.')) {
        bool ok = false;
        components.append(part.toULongLong(&ok));
        if (!ok)
            return std::nullopt;
    }
    return components;
}

bool isReleaseNotesAddress(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &json)
{
    const auto document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const auto object = document.object();
    const auto version = object.value(u"version"_s);
    const auto releaseNotes = object.value(u"releaseNotesURL"_s);
    // A missing key yields an undefined value, which is not a string, so absent and wrongly typed
    // fields are refused alike.
    if (!version.isString() || !releaseNotes.isString() || !versionComponents(version.toString()))
        return std::nullopt;
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl releaseNotesURL(releaseNotes.toString(), QUrl::StrictMode);
    if (!isReleaseNotesAddress(releaseNotesURL))
        return std::nullopt;
    return UpdateFeed{version.toString(), releaseNotesURL};
}

std::optional<std::strong_ordering> compareVersions(const QString &left, const QString &right)
{
    const auto leftComponents = versionComponents(left);
    const auto rightComponents = versionComponents(right);
    if (!leftComponents || !rightComponents)
        return std::nullopt;
    // Missing parts count as 0, so 1.2 equals 1.2.0. Parts compare as numbers: 1.10 is greater
    // than 1.9.
    const auto length = std::max(leftComponents->size(), rightComponents->size());
    for (qsizetype index = 0; index < length; ++index) {
        const auto leftValue = leftComponents->value(index, 0);
        const auto rightValue = rightComponents->value(index, 0);
        if (leftValue != rightValue)
            return leftValue <=> rightValue;
    }
    return std::strong_ordering::equal;
}

} // namespace Dovrel
