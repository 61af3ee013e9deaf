/*
 * Recommends one trip by weighing arrival time against vehicle changes. Trips already gone are
 * dropped, then the soonest to leave and the earliest to arrive are found. Trips with fewer
 * changes compete with the earliest if they arrive soon enough after it, and the winner is
 * compared with the soonest to give the reason.
 */
#include "DovrelCore/TripChoice.h"

#include <algorithm>

namespace DovrelCore::TripChoice {

Reason::Reason(FewerChanges reason)
    : reasonValue(reason)
{
}

Reason::Reason(ArrivesEarlier reason)
    : reasonValue(reason)
{
}

Reason Reason::fewerChanges(int saved)
{
    return FewerChanges{saved};
}

Reason Reason::arrivesEarlier()
{
    return ArrivesEarlier{};
}

const Reason::Value &Reason::value() const
{
    return reasonValue;
}

namespace {

// Canonically equivalent ids are the same id; order is by Unicode scalar value.
int compareIds(const QString &left, const QString &right)
{
    // Comparing UTF-16 units instead would sort characters beyond U+FFFF, stored as surrogates,
    // before those from U+E000 to U+FFFF.
    const QList<uint> leftScalars = left.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> rightScalars = right.normalized(QString::NormalizationForm_C).toUcs4();
    const auto order = std::lexicographical_compare_three_way(
        leftScalars.cbegin(), leftScalars.cend(), rightScalars.cbegin(), rightScalars.cend());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool leavesBefore(const Trip &left, const Trip &right)
{
    if (left.startTime != right.startTime)
        return left.startTime < right.startTime;
    // The id settles equal start times, so the order of the provider's list does not decide
    // between trips with different ids.
    return compareIds(left.id, right.id) < 0;
}

bool arrivesBefore(const Trip &left, const Trip &right)
{
    const QDateTime leftArrival = left.arrival();
    const QDateTime rightArrival = right.arrival();
    if (leftArrival != rightArrival)
        return leftArrival < rightArrival;
    return leavesBefore(left, right);
}

bool changesLessThan(const Trip &left, const Trip &right)
{
    const int leftChanges = left.vehicleChanges();
    const int rightChanges = right.vehicleChanges();
    if (leftChanges != rightChanges)
        return leftChanges < rightChanges;
    return arrivesBefore(left, right);
}

QList<Trip> candidatesAt(const QList<Trip> &trips, const QDateTime &now)
{
    QList<Trip> upcoming;
    std::copy_if(trips.cbegin(), trips.cend(), std::back_inserter(upcoming),
        [&now](const Trip &trip) { return trip.isUpcoming(now); });
    // When every trip has left, all of them stay candidates; pick() relies on this list not being
    // empty.
    return upcoming.isEmpty() ? trips : upcoming;
}

// Trips with fewer changes than `earliest` that arrive within the tolerance after it.
QList<Trip> alternativesTo(const Trip &earliest, const QList<Trip> &candidates, double transferPenalty)
{
    const QDateTime earliestArrival = earliest.arrival();
    // A scheduled 50 minutes is 3000 s; with a penalty of 0.08 a trip may arrive up to 240 s
    // later.
    const double toleranceSeconds = transferPenalty * earliest.scheduledDuration();
    QList<Trip> alternatives;
    for (const Trip &trip : candidates) {
        const double laterSeconds = double(earliestArrival.msecsTo(trip.arrival())) / 1000.0;
        if (trip.vehicleChanges() < earliest.vehicleChanges() && laterSeconds <= toleranceSeconds)
            alternatives.append(trip);
    }
    return alternatives;
}

std::optional<Reason> reasonFor(const Trip &chosen, const Trip &soonest)
{
    if (compareIds(chosen.id, soonest.id) == 0)
        return std::nullopt;
    // Arrival is tested first, so a trip that both arrives earlier and saves changes is explained
    // by its arrival.
    if (chosen.arrival() < soonest.arrival())
        return Reason::arrivesEarlier();
    const int saved = soonest.vehicleChanges() - chosen.vehicleChanges();
    if (saved >= 1)
        return Reason::fewerChanges(saved);
    return std::nullopt;
}

} // namespace

std::optional<Selection> pick(const QList<Trip> &trips, const QDateTime &now, const TripPreferences &preferences)
{
    if (trips.isEmpty())
        return std::nullopt;
    const QList<Trip> candidates = candidatesAt(trips, now);
    const Trip soonest = *std::min_element(candidates.cbegin(), candidates.cend(), leavesBefore);
    const Trip earliest = *std::min_element(candidates.cbegin(), candidates.cend(), arrivesBefore);

    QList<Trip> pool = alternativesTo(earliest, candidates, preferences.transferPenalty);
    // The earliest trip never has fewer changes than itself, so it is added here. That keeps the
    // pool from being empty, and it wins only when there are no alternatives, since each of those
    // has fewer changes.
    pool.append(earliest);
    const Trip chosen = *std::min_element(pool.cbegin(), pool.cend(), changesLessThan);

    return Selection{chosen, soonest, reasonFor(chosen, soonest)};
}

} // namespace DovrelCore::TripChoice
