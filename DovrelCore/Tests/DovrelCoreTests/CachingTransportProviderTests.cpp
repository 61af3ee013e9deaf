/*
 * Checks the cache in front of a scripted upstream: which requests it answers itself, when a
 * stored trip list is too old, and when a failed request may still be answered from an old entry.
 * Chain joins a clock moved by hand, the upstream and a cache that keeps trips for 60 seconds, so
 * no test has to wait for time to pass. Each trip answer carries the number of its upstream
 * request, so "answer 1" after a second call can only come from the store. The upstream's request
 * logs show what got through, and its failure pointer makes requests fail until it is set back to
 * null.
 */
#include "DovrelCore/Transport/CachingTransportProvider.h"
#include "DovrelCore/Transport/TransportError.h"

#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"

#include <QTest>

#include <stdexcept>

using namespace DovrelCore;
using TestSupport::ScriptedTransportProvider;
using TripRequest = ScriptedTransportProvider::TripRequest;

namespace {

const QString wollishofen = QStringLiteral("ch:1:sloid:3009");
const QString stGallen = QStringLiteral("ch:1:sloid:6302");
const QDateTime tenOClock = QDateTime::fromString(QStringLiteral("2026-08-09T10:00:00Z"), Qt::ISODate);

class SettableClock final : public Clock {
public:
    QDateTime current = tenOClock;
    QDateTime now() const override { return current; }
    // Rounds to whole milliseconds, so 59.9 s becomes 59900 ms even if the product falls just
    // below that. Negative values set the clock back.
    void advance(double seconds) { current = current.addMSecs(qRound64(seconds * 1000)); }
};

// Trips are named "answer N" after the request number, and each request takes `requestSeconds`.
struct Chain {
    Chain()
    {
        upstream->stationAnswer = [this](const QString &) { return stationAnswer; };
        upstream->tripAnswer = [this](const TripRequest &request) {
            // Time passes before the answer exists, as with a slow server, so the request's start
            // and the answer's arrival can be told apart.
            clock->advance(requestSeconds);
            Trip trip;
            // The request is already in the log at this point, so the first one gives "answer 1".
            // Failed requests use up a number as well.
            trip.id = QStringLiteral("answer %1").arg(upstream->tripRequests.size());
            trip.startTime = request.at;
            return QList<Trip>{trip};
        };
    }
    // The lambdas above hold this; in a copy they would still refer to the original Chain.
    Chain(const Chain &) = delete;
    Chain &operator=(const Chain &) = delete;

    // Members are initialised in the order of declaration, so clock and upstream must stand before
    // the cache that is built from them.
    std::shared_ptr<SettableClock> clock = std::make_shared<SettableClock>();
    std::shared_ptr<ScriptedTransportProvider> upstream = std::make_shared<ScriptedTransportProvider>();
    CachingTransportProvider cache{upstream, clock, 60};
    QList<Station> stationAnswer;
    double requestSeconds = 0;

    TestSupport::TaskOutcome<QList<Trip>> requestTrips(const QString &from = wollishofen, const QString &to = stGallen)
    {
        return TestSupport::runTask(cache.trips(from, to, clock->now()));
    }

    TestSupport::TaskOutcome<QList<Station>> search(const QString &text)
    {
        return TestSupport::runTask(cache.stations(text));
    }
};

// Gives a text in place of a missing or ambiguous trip, so a failed request shows up as a readable
// mismatch and not as access to an empty value.
QString answerId(const TestSupport::TaskOutcome<QList<Trip>> &outcome)
{
    if (!outcome.value || outcome.value->size() != 1)
        return QStringLiteral("no single trip");
    return outcome.value->first().id;
}

// Lets a table row name its error as text. Names without a branch, such as "other", give a
// std::runtime_error, which stands for errors that are not a TransportError.
std::exception_ptr failureNamed(const QString &name)
{
    if (name == u"http 503")
        return std::make_exception_ptr(TransportError::http(503));
    if (name == u"network")
        return std::make_exception_ptr(TransportError::network(QStringLiteral("offline")));
    if (name == u"rate limited")
        return std::make_exception_ptr(TransportError::rateLimited());
    if (name == u"unauthorized")
        return std::make_exception_ptr(TransportError::unauthorized());
    if (name == u"no results")
        return std::make_exception_ptr(TransportError::noResults());
    if (name == u"malformed")
        return std::make_exception_ptr(TransportError::malformedResponse(QStringLiteral("bad")));
    return std::make_exception_ptr(std::runtime_error("disk full"));
}

} // namespace

class CachingTransportProviderTests : public QObject {
    Q_OBJECT

private slots:
    void searchesShareOneEntryPerNormalisedText()
    {
        Chain chain;
        chain.stationAnswer = {Station(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern"))};

        const auto first = chain.search(QStringLiteral("  bE \n"));
        const auto second = chain.search(QStringLiteral("Be"));

        QCOMPARE(first.value, chain.stationAnswer);
        QCOMPARE(second.value, chain.stationAnswer);
        // Case and outer blanks matter only for finding the entry: the upstream gets the text as
        // it was typed, and just once for both searches.
        QCOMPARE(chain.upstream->stationQueries, QStringList{QStringLiteral("  bE \n")});
    }

    // "Nothing found" is an answer too. Taking an empty list for a missing entry would repeat the
    // request on every search.
    void emptyStationAnswerIsKept()
    {
        Chain chain;

        QCOMPARE(chain.search(QStringLiteral("xyz")).value, QList<Station>{});
        QCOMPARE(chain.search(QStringLiteral("XYZ")).value, QList<Station>{});
        QCOMPARE(chain.upstream->stationQueries.size(), 1);
    }

    void shortSearchesNeverReachTheUpstream_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and line breaks") << QStringLiteral(" \n\t ");
        QTest::newRow("one letter among blanks") << QStringLiteral("  a  ");
        // Two UTF-16 units but one character to the reader, so the minimum length has to be
        // counted in grapheme clusters.
        QTest::newRow("one letter with a combining accent") << QStringLiteral("e\u0301");
    }

    void shortSearchesNeverReachTheUpstream()
    {
        QFETCH(QString, text);
        Chain chain;
        // The upstream would return a station, so an empty result can't have come from it.
        chain.stationAnswer = {Station(QStringLiteral("x"), QStringLiteral("X"))};

        QCOMPARE(chain.search(text).value, QList<Station>{});
        QCOMPARE(chain.upstream->stationQueries, QStringList{});
    }

    void failedSearchStoresNothing()
    {
        Chain chain;
        chain.upstream->failure = failureNamed(QStringLiteral("network"));

        QCOMPARE(chain.search(QStringLiteral("Bern")).errorAs<TransportError>(),
            TransportError::network(QStringLiteral("offline")));

        chain.upstream->failure = nullptr;
        // The second search has to reach the upstream: a stored failure, or an empty list kept in
        // its place, would hide that the network is back.
        QVERIFY(!chain.search(QStringLiteral("Bern")).error);
        QCOMPARE(chain.upstream->stationQueries.size(), 2);
    }

    void tripEntryIsFreshBelowItsTimeToLive_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("stale");

        QTest::newRow("just stored") << 0.0 << false;
        QTest::newRow("59.9 s") << 59.9 << false;
        // The limit itself is already stale: an entry is fresh only while its age is below 60 s.
        QTest::newRow("exactly 60 s") << 60.0 << true;
        QTest::newRow("two hours") << 7200.0 << true;
        // A negative age counts as fresh, so turning the clock back causes no extra request.
        QTest::newRow("clock set back") << -30.0 << false;
    }

    void tripEntryIsFreshBelowItsTimeToLive()
    {
        QFETCH(double, age);
        QFETCH(bool, stale);
        Chain chain;
        QCOMPARE(answerId(chain.requestTrips()), QStringLiteral("answer 1"));

        chain.clock->advance(age);
        QCOMPARE(chain.cache.isStale(wollishofen, stGallen), stale);

        const QString expected = stale ? QStringLiteral("answer 2") : QStringLiteral("answer 1");
        QCOMPARE(answerId(chain.requestTrips()), expected);
        QCOMPARE(chain.upstream->tripRequests.size(), stale ? 2 : 1);
        // Holds for both kinds of row: a fresh entry is still fresh, and a stale one has just been
        // replaced.
        QVERIFY(!chain.cache.isStale(wollishofen, stGallen));
    }

    void entriesAreKeptPerOrderedPairOfStops()
    {
        Chain chain;
        QVERIFY(chain.cache.isStale(wollishofen, stGallen));

        QCOMPARE(answerId(chain.requestTrips()), QStringLiteral("answer 1"));
        // The opposite direction is a different journey with an entry of its own.
        QVERIFY(chain.cache.isStale(stGallen, wollishofen));

        chain.clock->advance(10);
        // Neither the departure time nor the number of trips is part of the entry's key, so a
        // request for an hour later and 9 trips gets the stored answer.
        const auto later = TestSupport::runTask(chain.cache.trips(wollishofen, stGallen, tenOClock.addSecs(3600), 9));
        QCOMPARE(answerId(later), QStringLiteral("answer 1"));
        QCOMPARE(answerId(chain.requestTrips(stGallen, wollishofen)), QStringLiteral("answer 2"));

        // The later request is missing from the log, and the 4 is what trips() asks for when no
        // number is given.
        const QList<TripRequest> expected{{wollishofen, stGallen, tenOClock, 4},
                                          {stGallen, wollishofen, tenOClock.addSecs(10), 4}};
        QCOMPARE(chain.upstream->tripRequests, expected);
    }

    void ageCountsFromTheArrivalOfTheAnswer()
    {
        Chain chain;
        chain.requestSeconds = 30;
        chain.requestTrips();

        // The request runs from 10:00:00 to 10:00:30, and the clock now shows 10:01:20. That is 50
        // s after the arrival but 80 s after the start, so an age counted from the start would
        // make the entry stale.
        chain.clock->advance(50);
        QVERIFY(!chain.cache.isStale(wollishofen, stGallen));
    }

    // Old trips help when the server can't be reached or refuses for the moment. A rejected key,
    // an empty result or an unreadable answer must reach the caller even with an entry at hand.
    void failedTripRequestFallsBackOnlyWhenThatIsBetter_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("entryHeld");
        QTest::addColumn<bool>("fallsBack");

        QTest::newRow("http with entry") << QStringLiteral("http 503") << true << true;
        QTest::newRow("network with entry") << QStringLiteral("network") << true << true;
        QTest::newRow("rate limited with entry") << QStringLiteral("rate limited") << true << true;
        QTest::newRow("http without entry") << QStringLiteral("http 503") << false << false;
        QTest::newRow("rate limited without entry") << QStringLiteral("rate limited") << false << false;
        QTest::newRow("unauthorized with entry") << QStringLiteral("unauthorized") << true << false;
        QTest::newRow("no results with entry") << QStringLiteral("no results") << true << false;
        QTest::newRow("malformed with entry") << QStringLiteral("malformed") << true << false;
        QTest::newRow("other error with entry") << QStringLiteral("other") << true << false;
    }

    void failedTripRequestFallsBackOnlyWhenThatIsBetter()
    {
        QFETCH(QString, failure);
        QFETCH(bool, entryHeld);
        QFETCH(bool, fallsBack);
        Chain chain;
        if (entryHeld)
            chain.requestTrips(stGallen, wollishofen);
        // Two hours make the entry stale; a fresh one would be returned without asking the
        // upstream, and the failure would never happen.
        chain.clock->advance(7200);
        chain.upstream->failure = failureNamed(failure);

        const auto outcome = chain.requestTrips(stGallen, wollishofen);

        if (fallsBack) {
            QVERIFY(!outcome.error);
            QCOMPARE(answerId(outcome), QStringLiteral("answer 1"));
        } else {
            QVERIFY(outcome.error);
            QVERIFY(!outcome.value);
        }
        // Falling back does not renew the entry, so the next request tries the upstream again.
        QVERIFY(chain.cache.isStale(stGallen, wollishofen));

        chain.upstream->failure = nullptr;
        // With an entry, request 1 filled it and request 2 failed, so the next answer is number 3.
        // Without one the failed request was number 1, and number 2 follows.
        const QString next = QStringLiteral("answer %1").arg(entryHeld ? 3 : 2);
        QCOMPARE(answerId(chain.requestTrips(stGallen, wollishofen)), next);
    }

    void otherErrorsPassThroughUnchanged()
    {
        Chain chain;
        chain.upstream->failure = failureNamed(QStringLiteral("other"));

        const auto outcome = chain.requestTrips();

        // The type survives as well as the text: the error is not wrapped in a TransportError.
        const auto error = outcome.errorAs<std::runtime_error>();
        QVERIFY(error);
        QCOMPARE(QByteArray(error->what()), QByteArray("disk full"));
    }

    void resetForgetsEverything()
    {
        Chain chain;
        chain.search(QStringLiteral("Bern"));
        chain.requestTrips();

        chain.cache.reset();

        QVERIFY(chain.cache.isStale(wollishofen, stGallen));
        // With the upstream failing, an entry left behind would show: an old trip list would
        // replace the 503, and the search would succeed from the store.
        chain.upstream->failure = failureNamed(QStringLiteral("http 503"));
        QCOMPARE(chain.requestTrips().errorAs<TransportError>(), TransportError::http(503));
        QVERIFY(chain.search(QStringLiteral("Bern")).error);
        QCOMPARE(chain.upstream->stationQueries.size(), 2);
        QCOMPARE(chain.upstream->tripRequests.size(), 2);
    }

    void requestOutlivesADroppedProvider()
    {
        Chain chain;
        auto cache = std::make_unique<CachingTransportProvider>(chain.upstream, chain.clock, 60);
        auto pending = cache->trips(wollishofen, stGallen, tenOClock);
        // This is the reset() of unique_ptr, which destroys the provider, not the provider's own
        // reset(), which forgets its entries. The pending task must itself keep alive whatever it
        // still uses.
        cache.reset();

        QCOMPARE(answerId(TestSupport::runTask(std::move(pending))), QStringLiteral("answer 1"));
    }
};

QTEST_GUILESS_MAIN(CachingTransportProviderTests)
#include "CachingTransportProviderTests.moc"
