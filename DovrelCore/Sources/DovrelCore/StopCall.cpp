/*
 * Derives what to show for a stop from planned and estimated values; an estimate wins, except in
 * displayTime(), which keeps to the timetable.
 */
#include "DovrelCore/StopCall.h"

namespace DovrelCore {

std::optional<QString> StopCall::quay() const
{
    return estimatedQuay ? estimatedQuay : plannedQuay;
}

bool StopCall::quayChanged() const
{
    return plannedQuay && estimatedQuay && *plannedQuay != *estimatedQuay;
}

QDateTime StopCall::displayTime() const
{
    return timetabledTime;
}

QDateTime StopCall::effectiveTime() const
{
    return estimatedTime.value_or(timetabledTime);
}

qint64 StopCall::delayMinutes() const
{
    if (!estimatedTime)
        return 0;
    const qint64 lateMSecs = timetabledTime.msecsTo(*estimatedTime);
    // Integer division drops started minutes: 119,000 ms late gives 1, 59,999 ms gives 0.
    return lateMSecs > 0 ? lateMSecs / 60'000 : 0;
}

bool StopCall::isDelayed() const
{
    return delayMinutes() > 0;
}

} // namespace DovrelCore
