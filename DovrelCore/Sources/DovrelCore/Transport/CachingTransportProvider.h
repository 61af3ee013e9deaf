#pragma once

#include "DovrelCore/Clock.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include <QHash>

#include <memory>

namespace DovrelCore {

// Keeps station answers for its whole life and the last trips per pair of stops
// for tripTTL seconds; answers with older trips when the upstream fails in a way
// that TransportError::prefersCachedResult() marks.
class CachingTransportProvider final : public TransportProvider {
public:
    using TransportProvider::trips;

    CachingTransportProvider(std::shared_ptr<TransportProvider> upstream, std::shared_ptr<const Clock> clock,
        double tripTTL);

    QCoro::Task<QList<Station>> stations(QString matching) override;
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    bool isStale(const QString &from, const QString &to) const;
    void reset();

    const std::shared_ptr<TransportProvider> &upstreamProvider() const { return state->upstream; }
    double tripTTL() const { return state->tripTTL; }

private:
    struct TripKey {
        QString origin;
        QString destination;
        bool operator==(const TripKey &) const = default;
        friend size_t qHash(const TripKey &key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.origin, key.destination);
        }
    };

    struct CachedTrips {
        QList<Trip> trips;
        QDateTime fetchedAt;
    };

    // Requests in flight hold this too, so that dropping the provider while one
    // waits for the upstream leaves nothing dangling.
    struct State {
        QHash<QString, QList<Station>> stationCache;
        QHash<TripKey, CachedTrips> tripCache;
        std::shared_ptr<TransportProvider> upstream;
        std::shared_ptr<const Clock> clock;
        double tripTTL;

        bool isFresh(const CachedTrips &entry) const;
    };

    static QCoro::Task<QList<Station>> searchStations(std::shared_ptr<State> state, QString matching);
    static QCoro::Task<QList<Trip>> fetchTrips(std::shared_ptr<State> state, TripKey key, QDateTime at, int limit);

    std::shared_ptr<State> state;
};

} // namespace DovrelCore
