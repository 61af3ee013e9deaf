/*
 * Tests requests for trips and stations against a scripted provider that notes the trip requests
 * it receives. The trips overload without a limit has to arrive as one request for four trips and
 * has to pass on a failure unchanged. The last test makes sure that a pending request does not
 * depend on the caller's temporaries.
 */
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"

#include <QTest>

using namespace DovrelCore;
using TestSupport::ScriptedTransportProvider;
using TripRequest = ScriptedTransportProvider::TripRequest;

namespace {

const QDateTime noon = QDateTime::fromString(QStringLiteral("2026-08-09T12:00:00Z"), Qt::ISODate);

} // namespace

class TransportProviderTests : public QObject {
    Q_OBJECT

private slots:
    void shortTripsRequestAsksForFourWithTheSameArguments()
    {
        ScriptedTransportProvider provider;
        // Calling through the base class takes the path of code that knows only the interface.
        TransportProvider &source = provider;

        const auto outcome = TestSupport::runTask(
            source.trips(QStringLiteral("ch:1:sloid:3009"), QStringLiteral("ch:1:sloid:6302"), noon));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->size(), 1);
        // The scripted trip joins both ids with ">", origin first, so swapped arguments would show
        // here.
        QCOMPARE(outcome.value->first().id, QStringLiteral("ch:1:sloid:3009>ch:1:sloid:6302"));
        const QList<TripRequest> expected{{QStringLiteral("ch:1:sloid:3009"), QStringLiteral("ch:1:sloid:6302"), noon, 4}};
        QCOMPARE(provider.tripRequests, expected);
    }

    void shortTripsRequestFailsAsTheFullOne()
    {
        ScriptedTransportProvider provider;
        provider.failure = std::make_exception_ptr(TransportError::http(503));

        const auto outcome = TestSupport::runTask(provider.trips(QStringLiteral("a"), QStringLiteral("b"), noon));

        QCOMPARE(outcome.errorAs<TransportError>(), TransportError::http(503));
        // One recorded request means that the failure is passed on without a second try.
        QCOMPARE(provider.tripRequests.size(), 1);
        QCOMPARE(provider.tripRequests.first().limit, 4);
    }

    void requestsKeepTheirArgumentsWhileSuspended()
    {
        ScriptedTransportProvider provider;
        TransportProvider &source = provider;

        // The joined string is a temporary that dies at the end of this statement, before
        // runTask() gets the task. The coroutine must therefore own its copy of the text; a stored
        // reference would dangle when it resumes.
        auto pending = source.stations(QStringLiteral("Bern") + QStringLiteral(" Bahnhof"));
        const auto outcome = TestSupport::runTask(std::move(pending));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->first().id, QStringLiteral("Bern Bahnhof"));
    }
};

QTEST_GUILESS_MAIN(TransportProviderTests)
#include "TransportProviderTests.moc"
