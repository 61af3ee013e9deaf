/*
 * Turns a trip response into menu text by parsing it, making the menu state and rendering that,
 * and loads the sample used for measuring. The connection, the time, the zone and the language are
 * fixed here, so the response is the only input that varies.
 */
#include "WholePath.h"

#include "DovrelCore/Connection.h"
#include "DovrelCore/MenuRenderer.h"
#include "DovrelCore/MenuState.h"
#include "DovrelCore/TimeZone.h"
#include "DovrelCore/TripPreferences.h"
#include "DovrelCore/Transport/OJPParser.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace WholePath {

QByteArray largestSample()
{
    // The path is joined from adjacent literals at compile time, so the macro must expand to a
    // string literal.
    QFile file(QStringLiteral(DOVREL_SHARED_OJP
        "/samples/openTdataCH-ojp-ios/Tests/OJPTests/Resources/tr/situations/tr-fribourg-berne.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString menuText(const QByteArray &response)
{
    // Both statics are built on the first call only, so later calls do not pay for parsing the id
    // and the date.
    static const Connection connection{QUuid::fromString(u"7A1C1D2E-0000-4000-8000-000000000001"_s),
        Station(u"8504100"_s, u"Fribourg/Freiburg"_s), Station(u"8507000"_s, u"Bern"_s)};
    static const QDateTime now = QDateTime::fromString(u"2024-08-08T06:00:00Z"_s, Qt::ISODate);

    const auto trips = OJPParser::trips(response);
    const auto menu = MenuState::make({connection}, connection, trips, now, TimeZone::zurich(), u"en"_s,
        std::nullopt, false, false, TripPreferences::fromPercent(8));
    return MenuRenderer{u"en"_s}.render(menu);
}

} // namespace WholePath
