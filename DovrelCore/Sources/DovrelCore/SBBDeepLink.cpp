/*
 * Builds timetable addresses through one shared helper: the public functions choose the query
 * items, the language chooses the page path, and the host is fixed. Dates and times are moved to
 * Zurich time before they are formatted. An address that does not parse gives no link instead of a
 * broken one.
 */
#include "DovrelCore/SBBDeepLink.h"

#include "DovrelCore/TimeZone.h"

#include <QLocale>
#include <QUrlQuery>

namespace DovrelCore::SBBDeepLink {

namespace {

using QueryItems = QList<std::pair<QString, QString>>;

QString timetablePath(const QString &language)
{
    // Only the first two letters count, in either case, so "fr-CH" and "FR" both give the French
    // page; anything else falls through to German.
    const QString prefix = language.toLower().left(2);
    if (prefix == u"fr")
        return QStringLiteral("/fr/acheter/pages/fahrplan/fahrplan.xhtml");
    if (prefix == u"it")
        return QStringLiteral("/it/acquistare/pages/fahrplan/fahrplan.xhtml");
    if (prefix == u"en")
        return QStringLiteral("/en/buying/pages/fahrplan/fahrplan.xhtml");
    return QStringLiteral("/de/kaufen/pages/fahrplan/fahrplan.xhtml");
}

// QUrlQuery reads a percent sign followed by two hex digits as an escape; a stop name is literal text.
QString literal(const QString &value)
{
    // A stop named "A%20B" goes in as "A%2520B" and is therefore not read as "A B".
    return QString(value).replace(u'%', QStringLiteral("%25"));
}

std::optional<QUrl> link(const QString &language, const QueryItems &items)
{
    QUrl page(QStringLiteral("https://") + QString::fromLatin1(host) + timetablePath(language), QUrl::StrictMode);
    if (!page.isValid())
        return std::nullopt;
    QUrlQuery query;
    for (const auto &[name, value] : items)
        query.addQueryItem(literal(name), literal(value));
    page.setQuery(query);
    if (!page.isValid())
        return std::nullopt;
    return page;
}

QString zurichText(const QDateTime &at, const QString &pattern)
{
    // The C locale keeps the digits independent of the user's settings; 12:40 UTC in August
    // becomes 14:40.
    return QLocale::c().toString(at.toTimeZone(TimeZone::zurich()), pattern);
}

} // namespace

std::optional<QUrl> url(const Connection &connection, const QDateTime &at, const QString &language)
{
    return url(connection.origin.name, connection.destination.name, at, language);
}

std::optional<QUrl> url(const QString &from, const QString &to, const QDateTime &at, const QString &language)
{
    return link(language,
        {
            { QStringLiteral("von"), from },
            { QStringLiteral("nach"), to },
            { QStringLiteral("datum"), zurichText(at, QStringLiteral("dd.MM.yyyy")) },
            { QStringLiteral("zeit"), zurichText(at, QStringLiteral("HH:mm")) },
            { QStringLiteral("suche"), QStringLiteral("true") },
        });
}

std::optional<QUrl> searchURL(const QString &from, const QString &to, const QString &language)
{
    return link(language, { { QStringLiteral("von"), from }, { QStringLiteral("nach"), to } });
}

} // namespace DovrelCore::SBBDeepLink
