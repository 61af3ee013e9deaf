#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include "TestSupport/TaskOutcome.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>

using namespace DovrelCore;
using namespace std::chrono_literals;

namespace {

struct TripRequest {
    QString from;
    QString to;
    QDateTime at;
    int limit;
    bool operator==(const TripRequest &) const = default;
};

// Waits a moment before answering, as a real source does, then answers with one
// trip named after the request or fails as told.
class WaitingProvider final : public TransportProvider {
public:
    using TransportProvider::trips;

    QList<TripRequest> requests;
    std::optional<TransportError> failure;

    QCoro::Task<QList<Station>> stations(QString matching) override
    {
        co_await QCoro::sleepFor(1ms);
        co_return QList<Station>{Station(matching, matching)};
    }

    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override
    {
        co_await QCoro::sleepFor(1ms);
        requests.append({from, to, at, limit});
        if (failure)
            throw *failure;
        Trip trip;
        trip.id = from + QLatin1Char('>') + to;
        trip.startTime = at;
        co_return QList<Trip>{trip};
    }
};

const QDateTime noon = QDateTime::fromString(QStringLiteral("2026-08-09T12:00:00Z"), Qt::ISODate);

} // namespace

class TransportProviderTests : public QObject {
    Q_OBJECT

private slots:
    void shortTripsRequestAsksForFourWithTheSameArguments()
    {
        WaitingProvider provider;
        TransportProvider &source = provider;

        const auto outcome = TestSupport::runTask(
            source.trips(QStringLiteral("ch:1:sloid:3009"), QStringLiteral("ch:1:sloid:6302"), noon));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->size(), 1);
        QCOMPARE(outcome.value->first().id, QStringLiteral("ch:1:sloid:3009>ch:1:sloid:6302"));
        const QList<TripRequest> expected{{QStringLiteral("ch:1:sloid:3009"), QStringLiteral("ch:1:sloid:6302"), noon, 4}};
        QCOMPARE(provider.requests, expected);
    }

    void shortTripsRequestFailsAsTheFullOne()
    {
        WaitingProvider provider;
        provider.failure = TransportError::http(503);

        const auto outcome = TestSupport::runTask(provider.trips(QStringLiteral("a"), QStringLiteral("b"), noon));

        QCOMPARE(outcome.errorAs<TransportError>(), TransportError::http(503));
        QCOMPARE(provider.requests.size(), 1);
        QCOMPARE(provider.requests.first().limit, 4);
    }

    void requestsKeepTheirArgumentsWhileSuspended()
    {
        WaitingProvider provider;
        TransportProvider &source = provider;

        auto pending = source.stations(QStringLiteral("Bern") + QStringLiteral(" Bahnhof"));
        const auto outcome = TestSupport::runTask(std::move(pending));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->first().id, QStringLiteral("Bern Bahnhof"));
    }
};

QTEST_GUILESS_MAIN(TransportProviderTests)
#include "TransportProviderTests.moc"
