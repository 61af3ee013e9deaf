/*
 * Sends station and trip requests through an InstrumentedTransportProvider wrapped around a
 * scripted upstream. The upstream must receive each request as given, the caller must get its
 * answer or its exception back, and the reporter must count the request either way. A signal
 * reaches the sink only for the rate-limited error, and only while the reporter is enabled. Chain
 * wires a fresh set of these objects for each test, so counts start anew.
 */
#include "DovrelCore/RecordingSink.h"
#include "DovrelCore/Transport/InstrumentedTransportProvider.h"
#include "DovrelCore/Transport/TransportError.h"

#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"

#include <QTest>

#include <stdexcept>

using namespace DovrelCore;
using TestSupport::ScriptedTransportProvider;

namespace {

const QDateTime noon = QDateTime::fromString(QStringLiteral("2026-08-09T12:00:00Z"), Qt::ISODate);

// Members are initialised in the order of declaration, and later ones use earlier ones: reporter
// needs sink, and provider needs upstream and reporter. Moving a member up would hand over a
// pointer that is not yet built.
struct Chain {
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<TelemetryReporter> reporter =
        std::make_shared<TelemetryReporter>(sink, std::make_shared<FixedClock>(noon), true);
    std::shared_ptr<ScriptedTransportProvider> upstream = std::make_shared<ScriptedTransportProvider>();
    InstrumentedTransportProvider provider{upstream, reporter};
};

// Turns a row's text into an exception, since the rows carry plain strings. A name that is not
// listed gives a null pointer, so a typing error in a row means no failure is scripted.
std::exception_ptr failureNamed(const QString &name)
{
    if (name == u"rate limited")
        return std::make_exception_ptr(TransportError::rateLimited());
    if (name == u"http 429 as status")
        return std::make_exception_ptr(TransportError::http(429));
    if (name == u"other")
        return std::make_exception_ptr(std::runtime_error("disk full"));
    return nullptr;
}

} // namespace

class InstrumentedTransportProviderTests : public QObject {
    Q_OBJECT

private slots:
    void passesRequestsAndAnswersUnchangedAndCountsThem()
    {
        Chain chain;

        // The blanks around the name would reveal trimming: they must arrive upstream and come
        // back in the answer.
        const auto stations = TestSupport::runTask(chain.provider.stations(QStringLiteral(" Bern ")));
        const auto trips = TestSupport::runTask(chain.provider.trips(QStringLiteral("a"), QStringLiteral("b"), noon));

        QCOMPARE(stations.value, QList<Station>{Station(QStringLiteral(" Bern "), QStringLiteral(" Bern "))});
        QVERIFY(trips.value);
        QCOMPARE(trips.value->first().id, QStringLiteral("a>b"));
        QCOMPARE(chain.upstream->stationQueries, QStringList{QStringLiteral(" Bern ")});
        // The call above leaves out the last argument, yet the upstream must see 4 there.
        QCOMPARE(chain.upstream->tripRequests,
            (QList<ScriptedTransportProvider::TripRequest>{{QStringLiteral("a"), QStringLiteral("b"), noon, 4}}));
        QCOMPARE(chain.reporter->requestsSinceHeartbeat(), 2);
        QCOMPARE(chain.sink->recordedSignals(), QList<Signal>{});
    }

    void failuresAreCountedAndPassedOn_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("stationSearch");
        QTest::addColumn<QStringList>("sent");

        const QStringList rateLimited{QStringLiteral("com.ashvarne.ojp.rate_limited")};
        QTest::newRow("rate limited trips") << QStringLiteral("rate limited") << true << false << rateLimited;
        QTest::newRow("rate limited search") << QStringLiteral("rate limited") << true << true << rateLimited;
        QTest::newRow("rate limited, disabled") << QStringLiteral("rate limited") << false << false << QStringList{};
        // Status 429 built through http() is not the same as rateLimited(): it is counted as a
        // request but sends no signal.
        QTest::newRow("other status") << QStringLiteral("http 429 as status") << true << false << QStringList{};
        QTest::newRow("not a transport error") << QStringLiteral("other") << true << false << QStringList{};
    }

    void failuresAreCountedAndPassedOn()
    {
        QFETCH(QString, failure);
        QFETCH(bool, enabled);
        QFETCH(bool, stationSearch);
        QFETCH(QStringList, sent);
        Chain chain;
        chain.reporter->setEnabled(enabled);
        // Has to be set before the request is run, because the upstream takes its failure from
        // here.
        chain.upstream->failure = failureNamed(failure);

        const std::exception_ptr error = stationSearch
            ? TestSupport::runTask(chain.provider.stations(QStringLiteral("Bern"))).error
            : TestSupport::runTask(chain.provider.trips(QStringLiteral("a"), QStringLiteral("b"), noon, 2)).error;

        // Two exception pointers are equal when they refer to the same exception object, so
        // wrapping the error or throwing a new one of the same type would fail here.
        QCOMPARE(error, chain.upstream->failure);
        // The count is 1 in the disabled row too: switching the reporter off stops the signal, not
        // the counting.
        QCOMPARE(chain.reporter->requestsSinceHeartbeat(), 1);
        QCOMPARE(chain.sink->names(), sent);
    }

    void requestOutlivesADroppedProvider()
    {
        Chain chain;
        // A separate upstream is used instead of the one in chain, which chain would keep alive.
        // After the two resets below, the test holds neither the provider nor its upstream, so the
        // pending request must own whatever it still needs.
        auto upstream = std::make_shared<ScriptedTransportProvider>();
        auto provider = std::make_unique<InstrumentedTransportProvider>(upstream, chain.reporter);
        auto pending = provider->stations(QStringLiteral("Bern"));
        provider.reset();
        upstream.reset();

        QVERIFY(TestSupport::runTask(std::move(pending)).value);
        QCOMPARE(chain.reporter->requestsSinceHeartbeat(), 1);
    }
};

QTEST_GUILESS_MAIN(InstrumentedTransportProviderTests)
#include "InstrumentedTransportProviderTests.moc"
