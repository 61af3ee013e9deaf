/*
 * Drives a LocationMonitor through a scripted manager and checks when it starts monitoring, which
 * position it answers with and on which thread reports take effect. Tests set the manager's status
 * and current position, call the monitor's delegate methods as the platform would, and then send
 * the posted events by hand, because the monitor handles reports in posted calls. Without that
 * step a test would still see the state from before the report.
 */
#include "Dovrel/Location/LocationMonitor.h"

#include "TestSupport/TaskOutcome.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <thread>

using namespace Dovrel;

namespace {

QGeoPositionInfo positionAt(double latitude, double longitude)
{
    return QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc());
}

// Answers from plain fields and counts what the monitor asks of it. Starting to monitor delivers
// nothing by itself: a report arises when a test calls the monitor's delegate methods.
class ScriptedLocationManager final : public LocationManager {
public:
    int status = AuthorizationStatus::notDetermined;
    std::optional<QGeoPositionInfo> current;
    int authorizationRequests = 0;
    int monitoringStarts = 0;
    int monitoringStops = 0;

    int authorizationStatus() const override { return status; }
    void requestWhenInUseAuthorization() override { ++authorizationRequests; }
    bool locationServicesEnabled() const override { return true; }
    void startMonitoringSignificantLocationChanges() override { ++monitoringStarts; }
    void stopMonitoringSignificantLocationChanges() override { ++monitoringStops; }
    std::optional<QGeoPositionInfo> location() const override { return current; }
};

// The monitor owns the manager; the raw pointer is kept for scripting and must not be used once
// the monitor is reset. The manager is declared first because the monitor's initialiser reads it.
struct Fixture {
    ScriptedLocationManager *manager = new ScriptedLocationManager;
    std::unique_ptr<LocationMonitor> monitor =
        std::make_unique<LocationMonitor>(std::unique_ptr<LocationManager>(manager));
};

// Delivers what is queued for the calling thread, as an event loop would, without running one.
void runPostedCalls()
{
    QCoreApplication::sendPostedEvents();
}

// Runs the task to its end and unwraps its outcome, so an empty result means that the monitor has
// no position.
std::optional<DovrelCore::Coordinate> currentPosition(LocationMonitor &monitor)
{
    return TestSupport::runTask(monitor.currentPosition()).value.value();
}

} // namespace

class LocationMonitorTests : public QObject {
    Q_OBJECT

private slots:
    void creationNeitherAsksNorStarts()
    {
        Fixture fixture;
        fixture.manager->status = AuthorizationStatus::authorizedAlways;
        // The constructor has made the monitor the manager's delegate; without that no report of
        // the manager would reach it.
        QCOMPARE(fixture.manager->delegate(), fixture.monitor.get());
        QVERIFY(!fixture.monitor->lastKnown());
        QCOMPARE(fixture.manager->authorizationRequests, 0);
        QCOMPARE(fixture.manager->monitoringStarts, 0);
    }

    void startIfAuthorized_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("starts");
        QTest::newRow("not determined") << AuthorizationStatus::notDetermined << false;
        QTest::newRow("restricted") << AuthorizationStatus::restricted << false;
        QTest::newRow("denied") << AuthorizationStatus::denied << false;
        QTest::newRow("authorised always") << AuthorizationStatus::authorizedAlways << true;
        // Permission while in use is not enough: of these rows, monitoring starts under
        // authorizedAlways alone.
        QTest::newRow("authorised when in use") << AuthorizationStatus::authorizedWhenInUse << false;
        // A number outside the named states is treated as no permission.
        QTest::newRow("unknown number") << 7 << false;
    }

    void startIfAuthorized()
    {
        QFETCH(int, status);
        QFETCH(bool, starts);
        Fixture fixture;
        fixture.manager->status = status;
        fixture.manager->current = positionAt(47.3769, 8.5417);

        fixture.monitor->startIfAuthorized();

        QCOMPARE(fixture.manager->monitoringStarts, starts ? 1 : 0);
        // Starting also takes over the manager's current position, which is set in every row;
        // where monitoring does not start, it is not taken.
        QCOMPARE(fixture.monitor->lastKnown().has_value(), starts);
    }

    void startWithoutCurrentLocationKeepsTheLastKnown()
    {
        Fixture fixture;
        fixture.manager->status = AuthorizationStatus::authorizedAlways;
        fixture.monitor->locationManagerDidUpdateLocations({positionAt(46.9480, 7.4474)});
        runPostedCalls();

        // The manager has no current position here, so starting finds nothing to take over and
        // must keep the reported one.
        fixture.monitor->startIfAuthorized();

        QCOMPARE(fixture.manager->monitoringStarts, 1);
        QCOMPARE(fixture.monitor->lastKnown()->coordinate(), QGeoCoordinate(46.9480, 7.4474));
    }

    void currentPositionPrefersTheLastKnownOverTheManagersLocation()
    {
        Fixture fixture;
        fixture.manager->status = AuthorizationStatus::authorizedAlways;
        QCOMPARE(currentPosition(*fixture.monitor), std::nullopt);

        fixture.manager->current = positionAt(47.3769, 8.5417);
        QCOMPARE(currentPosition(*fixture.monitor), (DovrelCore::Coordinate{47.3769, 8.5417}));
        QVERIFY2(!fixture.monitor->lastKnown(), "the manager's location answers but is not kept");

        fixture.monitor->locationManagerDidUpdateLocations({positionAt(46.9480, 7.4474)});
        runPostedCalls();
        QCOMPARE(currentPosition(*fixture.monitor), (DovrelCore::Coordinate{46.9480, 7.4474}));

        // Clearing uncovers the manager's position, which has been set all along: 46.9480 gives
        // way to 47.3769.
        fixture.monitor->clearLastKnown();
        QCOMPARE(currentPosition(*fixture.monitor), (DovrelCore::Coordinate{47.3769, 8.5417}));
    }

    void theLastPositionOfAListWinsOnTheMainThread()
    {
        Fixture fixture;
        fixture.monitor->locationManagerDidUpdateLocations(
            {positionAt(46.0, 7.0), positionAt(46.5, 7.5), positionAt(47.0, 8.0)});
        QVERIFY2(!fixture.monitor->lastKnown(), "positions are stored by a posted call, not in the report");

        runPostedCalls();
        QCOMPARE(fixture.monitor->lastKnown()->coordinate(), QGeoCoordinate(47.0, 8.0));

        // An empty list has no last element to take, so the stored 47.0, 8.0 has to remain.
        fixture.monitor->locationManagerDidUpdateLocations({});
        runPostedCalls();
        QCOMPARE(fixture.monitor->lastKnown()->coordinate(), QGeoCoordinate(47.0, 8.0));
    }

    void reportsFromAnotherThreadAreHandledOnTheMainThread()
    {
        Fixture fixture;
        fixture.manager->status = AuthorizationStatus::authorizedAlways;
        QThread *callbackThread = nullptr;
        fixture.monitor->setOnPermissionChange([&] { callbackThread = QThread::currentThread(); });

        // A plain std::thread runs no Qt event loop, so the monitor has to post to its own thread
        // and not to the reporting one.
        std::thread platform([&] {
            fixture.monitor->locationManagerDidUpdateLocations({positionAt(46.2044, 6.1432)});
            fixture.monitor->locationManagerDidChangeAuthorization();
        });
        // Joined before the events are sent, so that both calls are queued by then and nothing
        // runs beside the checks.
        platform.join();
        runPostedCalls();

        QCOMPARE(callbackThread, QThread::currentThread());
        QCOMPARE(fixture.monitor->lastKnown()->coordinate(), QGeoCoordinate(46.2044, 6.1432));
        QCOMPARE(fixture.manager->monitoringStarts, 1);
    }

    void authorizationChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("monitoringStarts");
        QTest::newRow("to authorised always") << AuthorizationStatus::authorizedAlways << 1;
        QTest::newRow("to denied") << AuthorizationStatus::denied << 0;
        QTest::newRow("to authorised when in use") << AuthorizationStatus::authorizedWhenInUse << 0;
    }

    void authorizationChange()
    {
        QFETCH(int, status);
        QFETCH(int, monitoringStarts);
        Fixture fixture;
        int permissionChanges = 0;
        fixture.monitor->setOnPermissionChange([&] {
            // Checked inside the callback because the order matters: monitoring is started before
            // the callback runs. A mismatch leaves the lambda before the count, so the check for
            // one change fails too.
            QCOMPARE(fixture.manager->monitoringStarts, monitoringStarts);
            ++permissionChanges;
        });

        fixture.manager->status = status;
        fixture.monitor->locationManagerDidChangeAuthorization();
        QCOMPARE(permissionChanges, 0);
        runPostedCalls();

        QCOMPARE(permissionChanges, 1);
        QCOMPARE(fixture.manager->monitoringStarts, monitoringStarts);
    }

    void authorizationChangeWithoutCallbackStillStarts()
    {
        Fixture fixture;
        fixture.manager->status = AuthorizationStatus::authorizedAlways;
        // The callback is optional; with none set, the posted call must skip it and still start.
        fixture.monitor->locationManagerDidChangeAuthorization();
        runPostedCalls();
        QCOMPARE(fixture.manager->monitoringStarts, 1);
    }

    void failuresAreIgnored()
    {
        Fixture fixture;
        int permissionChanges = 0;
        fixture.monitor->setOnPermissionChange([&] { ++permissionChanges; });
        fixture.monitor->locationManagerDidUpdateLocations({positionAt(47.0, 8.0)});
        runPostedCalls();

        fixture.monitor->locationManagerDidFailWithError(QStringLiteral("no fix"));
        runPostedCalls();

        QCOMPARE(fixture.monitor->lastKnown()->coordinate(), QGeoCoordinate(47.0, 8.0));
        QCOMPARE(permissionChanges, 0);
        QCOMPARE(fixture.manager->monitoringStarts, 0);
    }

    void reportsPendingWhenTheMonitorGoesAreDropped()
    {
        Fixture fixture;
        int permissionChanges = 0;
        fixture.monitor->setOnPermissionChange([&] { ++permissionChanges; });
        fixture.monitor->locationManagerDidUpdateLocations({positionAt(47.0, 8.0)});
        fixture.monitor->locationManagerDidChangeAuthorization();

        // Both calls are still queued here. They must be tied to the monitor's life, or sending
        // them would reach a destroyed object. The manager goes with the monitor, so just the
        // local counter is read afterwards.
        fixture.monitor.reset();
        runPostedCalls();

        QCOMPARE(permissionChanges, 0);
    }

    void theLiveMonitorKnowsNoPositionAtFirst()
    {
        // The default constructor brings its own manager, which is undetermined and without a
        // position until a source has reported.
        LocationMonitor monitor;
        QCOMPARE(monitor.manager().authorizationStatus(), AuthorizationStatus::notDetermined);
        QCOMPARE(currentPosition(monitor), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(LocationMonitorTests)
#include "LocationMonitorTests.moc"
