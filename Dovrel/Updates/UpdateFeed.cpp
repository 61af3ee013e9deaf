/*
 * Turns the bytes of an update feed into a version and a release notes address, or into nothing
 * when a check fails, and orders two versions. Both paths read versions through the same strict
 * helper, so a version that parse accepts can also be compared.
 */
#include "Dovrel/Updates/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVersionNumber>

namespace Dovrel {

using namespace Qt::Literals::StringLiterals;

namespace {

// Digits and dots only, as QVersionNumber alone passes blanks and plus signs before a number; and
// every number read, as it stops at one beyond its range.
std::optional<QVersionNumber> versionNumber(const QString &version)
{
    static const QRegularExpression form(u"^[0-9]+(\\.[0-9]+)*$"_s);
    if (!form.match(version).hasMatch())
        return std::nullopt;
    qsizetype end = 0;
    auto number = QVersionNumber::fromString(version, &end);
    // Also turns away a trailing line break, which the pattern's $ lets through: for "1.4\n" end
    // is 3 but the size is 4.
    if (end != version.size())
        return std::nullopt;
    // Without trailing zeros "1.0" and "1" become the same number; compare would otherwise put
    // "1.0" later.
    return number.normalized();
}

bool isReleaseNotesAddress(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &json)
{
    // Malformed JSON gives a null document, which the object check below refuses.
    const auto document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const auto object = document.object();
    const auto version = object.value(u"version"_s);
    const auto releaseNotes = object.value(u"releaseNotesURL"_s);
    if (!version.isString() || !releaseNotes.isString() || !versionNumber(version.toString()))
        return std::nullopt;
    const QUrl releaseNotesURL(releaseNotes.toString(), QUrl::StrictMode);
    if (!isReleaseNotesAddress(releaseNotesURL))
        return std::nullopt;
    return UpdateFeed{version.toString(), releaseNotesURL};
}

std::optional<std::strong_ordering> compareVersions(const QString &left, const QString &right)
{
    const auto leftNumber = versionNumber(left);
    const auto rightNumber = versionNumber(right);
    if (!leftNumber || !rightNumber)
        return std::nullopt;
    return QVersionNumber::compare(*leftNumber, *rightNumber) <=> 0;
}

} // namespace Dovrel
