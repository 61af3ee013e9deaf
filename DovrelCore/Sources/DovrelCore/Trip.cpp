/*
 * Derives what a trip shows from its stored legs, times and alerts. Only timed legs count: the
 * first supplies the departure, line name and delay, the last the lateness of the arrival. Without
 * timed legs the stored start and end times stand in, and the delay is zero.
 */
#include "DovrelCore/Trip.h"

#include <algorithm>

namespace DovrelCore {

namespace {

constexpr qint64 upcomingGraceSeconds = 60;

// Both quays are dereferenced unchecked, so this relies on quayChanged() being true only when both
// are present.
void appendPlatformChange(QList<DisruptionReason> &reasons, const StopCall &call)
{
    if (call.quayChanged())
        reasons.append(DisruptionReason::platformChange(call.name, *call.plannedQuay, *call.estimatedQuay));
}

} // namespace

QList<TimedLeg> Trip::timedLegs() const
{
    QList<TimedLeg> result;
    for (const Leg &leg : legs) {
        if (const auto *timed = std::get_if<TimedLeg>(&leg.value()))
            result.append(*timed);
    }
    return result;
}

std::optional<TimedLeg> Trip::firstTimedLeg() const
{
    for (const Leg &leg : legs) {
        if (const auto *timed = std::get_if<TimedLeg>(&leg.value()))
            return *timed;
    }
    return std::nullopt;
}

std::optional<StopCall> Trip::departure() const
{
    if (const auto first = firstTimedLeg())
        return first->board;
    return std::nullopt;
}

std::optional<QString> Trip::lineName() const
{
    if (const auto first = firstTimedLeg())
        return first->service.lineName;
    return std::nullopt;
}

qint64 Trip::delayMinutes() const
{
    const auto board = departure();
    return board ? board->delayMinutes() : 0;
}

QDateTime Trip::arrival() const
{
    const QList<TimedLeg> timed = timedLegs();
    if (timed.isEmpty())
        return endTime;
    const StopCall &alight = timed.last().alight;
    // With an end time of 10:30 and a last alighting due 10:20 but effective 10:24, the arrival is
    // 10:34, so whatever follows the ride keeps its length. An alighting at 10:18 leaves it at
    // 10:30.
    const qint64 lateMSecs = alight.timetabledTime.msecsTo(alight.effectiveTime());
    return endTime.addMSecs(std::max<qint64>(lateMSecs, 0));
}

double Trip::scheduledDuration() const
{
    return double(startTime.msecsTo(endTime)) / 1000.0;
}

int Trip::vehicleChanges() const
{
    const auto rides = int(timedLegs().size());
    // Three rides make two changes; no rides make zero, not minus one.
    return rides > 0 ? rides - 1 : 0;
}

DisruptionLevel Trip::disruption() const
{
    const QList<TimedLeg> timed = timedLegs();
    const bool serviceBroken = std::any_of(timed.cbegin(), timed.cend(), [](const TimedLeg &leg) {
        return leg.service.cancelled || leg.service.unplanned;
    });
    // A broken service or an alert outranks a delay. Platform changes do not raise the level,
    // though they are listed among the reasons.
    if (serviceBroken || !alerts.isEmpty())
        return DisruptionLevel::disrupted;
    if (delayMinutes() > 0)
        return DisruptionLevel::delayed;
    return DisruptionLevel::none;
}

QList<DisruptionReason> Trip::disruptionReasons() const
{
    QList<DisruptionReason> reasons;
    for (const QString &alert : alerts)
        reasons.append(DisruptionReason::advisory(alert));
    // One leg can add several reasons. A delay adds none, so a delayed trip may have an empty
    // list.
    for (const TimedLeg &leg : timedLegs()) {
        if (leg.service.cancelled)
            reasons.append(DisruptionReason::cancelled(leg.service.lineName));
        if (leg.service.unplanned)
            reasons.append(DisruptionReason::unplanned(leg.service.lineName));
        appendPlatformChange(reasons, leg.board);
        appendPlatformChange(reasons, leg.alight);
    }
    return reasons;
}

bool Trip::isUpcoming(const QDateTime &at) const
{
    const auto board = departure();
    const QDateTime leaves = board ? board->effectiveTime() : startTime;
    // At 12:00:00 a departure at 11:59:00 still counts, one at 11:58:59 does not.
    return leaves >= at.addSecs(-upcomingGraceSeconds);
}

} // namespace DovrelCore
