/*
 * Answers station searches and trip requests from two hash tables and asks the upstream only when
 * they hold nothing usable. The public methods hand the shared state to static coroutines, which
 * work on that state and never on the provider itself. Trips expire by the clock, while station
 * answers stay until reset.
 */
#include "DovrelCore/Transport/CachingTransportProvider.h"

#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/UserPerceivedText.h"

namespace DovrelCore {

namespace {

constexpr int shortestSearch = 2;

} // namespace

CachingTransportProvider::CachingTransportProvider(std::shared_ptr<TransportProvider> upstream,
    std::shared_ptr<const Clock> clock, double tripTTL)
    : state(std::make_shared<State>(State{{}, {}, std::move(upstream), std::move(clock), tripTTL}))
{
}

bool CachingTransportProvider::State::isFresh(const CachedTrips &entry) const
{
    // Age is counted in seconds with fractions: for a tripTTL of 30, an entry 29.9 seconds old is
    // fresh and one of exactly 30 is not.
    const double age = entry.fetchedAt.msecsTo(clock->now()) / 1000.0;
    return age < tripTTL;
}

QCoro::Task<QList<Station>> CachingTransportProvider::stations(QString matching)
{
    return searchStations(state, std::move(matching));
}

QCoro::Task<QList<Trip>> CachingTransportProvider::trips(QString from, QString to, QDateTime at, int limit)
{
    return fetchTrips(state, TripKey{std::move(from), std::move(to)}, std::move(at), limit);
}

QCoro::Task<QList<Station>> CachingTransportProvider::searchStations(std::shared_ptr<State> state, QString matching)
{
    // The trimmed, lowered text is only the cache key, so " Bern" and "bern" share one entry. The
    // upstream gets the text as it was typed.
    const QString normalised = matching.trimmed().toLower();
    if (UserPerceivedText::length(normalised) < shortestSearch)
        co_return QList<Station>{};
    if (const auto held = state->stationCache.constFind(normalised); held != state->stationCache.constEnd())
        co_return *held;

    QList<Station> found = co_await state->upstream->stations(std::move(matching));
    // Reached only when the upstream answered: a failure leaves the await as an exception and is
    // not stored, but an empty answer is.
    state->stationCache.insert(normalised, found);
    co_return found;
}

QCoro::Task<QList<Trip>> CachingTransportProvider::fetchTrips(std::shared_ptr<State> state, TripKey key,
    QDateTime at, int limit)
{
    if (const auto held = state->tripCache.constFind(key);
        held != state->tripCache.constEnd() && state->isFresh(*held))
        co_return held->trips;

    try {
        // The stops are copied, not moved, because the key is needed again to store or find the
        // entry.
        QList<Trip> fetched = co_await state->upstream->trips(key.origin, key.destination, std::move(at), limit);
        state->tripCache.insert(key, CachedTrips{fetched, state->clock->now()});
        co_return fetched;
    } catch (const TransportError &error) {
        // Looked up anew, since other requests or a reset may have changed the table during the
        // await and made the earlier iterator invalid.
        const auto held = state->tripCache.constFind(key);
        if (!error.prefersCachedResult() || held == state->tripCache.constEnd())
            throw;
        co_return held->trips;
    }
}

bool CachingTransportProvider::isStale(const QString &from, const QString &to) const
{
    const auto held = state->tripCache.constFind(TripKey{from, to});
    return held == state->tripCache.constEnd() || !state->isFresh(*held);
}

void CachingTransportProvider::reset()
{
    state->stationCache.clear();
    state->tripCache.clear();
}

} // namespace DovrelCore
