/*
 * Looks up time zones by IANA name with UTC as the fallback, and keeps Zurich in a local static
 * that later calls share.
 */
#include "DovrelCore/TimeZone.h"

namespace DovrelCore::TimeZone {

const QTimeZone &zurich()
{
    static const QTimeZone zone = namedOrUtc(QByteArrayLiteral("Europe/Zurich"));
    return zone;
}

QTimeZone namedOrUtc(const QByteArray &ianaId)
{
    QTimeZone zone(ianaId);
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace DovrelCore::TimeZone
