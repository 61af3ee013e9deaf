/*
 * Supplies the current instant from the system, or a fixed one converted to UTC on construction.
 */
#include "DovrelCore/Clock.h"

namespace DovrelCore {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

FixedClock::FixedClock(QDateTime now)
    : fixedNow(std::move(now).toUTC())
{
}

QDateTime FixedClock::now() const
{
    return fixedNow;
}

} // namespace DovrelCore
