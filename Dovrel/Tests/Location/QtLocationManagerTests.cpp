/*
 * Runs QtLocationManager over a fake position source and checks how it turns the source's signals
 * into an authorisation status, a location and delegate calls. A delivered position counts as
 * permission granted and an access error as permission denied, while the other errors tried are
 * passed on as failures. Positions reach the delegate only while monitoring is on, and then only
 * if they are valid and far enough away. The fake emits its signals directly, so an effect can be
 * checked as soon as deliver or fail returns.
 */
#include "Dovrel/Location/QtLocationManager.h"

#include <QtTest>

using namespace Dovrel;

namespace {

const QGeoCoordinate zurich(47.3769, 8.5417);

// Sends a signal only when a test calls deliver or fail. Its last known position is empty, so the
// manager's location has to come from the delivered positions.
class FakeSource final : public QGeoPositionInfoSource {
public:
    explicit FakeSource(PositioningMethods methods = AllPositioningMethods)
        : QGeoPositionInfoSource(nullptr)
        , methods(methods)
    {
    }

    int updateRequests = 0;
    bool updating = false;

    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return methods; }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return lastError; }
    void startUpdates() override { updating = true; }
    void stopUpdates() override { updating = false; }
    void requestUpdate(int) override { ++updateRequests; }

    // Emits whether or not updates are on. That way a position held back outside monitoring shows
    // the manager's own filter at work, not a silent source.
    void deliver(const QGeoCoordinate &coordinate)
    {
        emit positionUpdated(QGeoPositionInfo(coordinate, QDateTime::currentDateTimeUtc()));
    }
    void fail(Error error)
    {
        // Set before the signal, so that a slot asking error() finds the same value as in the
        // argument.
        lastError = error;
        emit errorOccurred(error);
    }

private:
    PositioningMethods methods;
    Error lastError = NoError;
};

class RecordingDelegate final : public LocationManagerDelegate {
public:
    // Keeps the list of each call apart, so two deliveries of one position differ from one
    // delivery of two.
    QList<QList<QGeoPositionInfo>> deliveries;
    int authorizationChanges = 0;
    QList<QString> failures;

    void locationManagerDidUpdateLocations(const QList<QGeoPositionInfo> &locations) override
    {
        deliveries.append(locations);
    }
    void locationManagerDidChangeAuthorization() override { ++authorizationChanges; }
    void locationManagerDidFailWithError(const QString &error) override { failures.append(error); }
};

struct Fixture {
    FakeSource *source = new FakeSource;
    // Built from source, which therefore has to be declared first. The delegate is attached in the
    // constructor body, when all members exist.
    QtLocationManager manager{source};
    RecordingDelegate delegate;

    Fixture() { manager.setDelegate(&delegate); }
};

} // namespace

class QtLocationManagerTests : public QObject {
    Q_OBJECT

private slots:
    void servicesEnabled_data()
    {
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<int>("methods");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no source") << false << 0 << false;
        // A source without any positioning method counts as services off, just like no source at
        // all.
        QTest::newRow("no positioning methods")
            << true << int(QGeoPositionInfoSource::NoPositioningMethods) << false;
        QTest::newRow("network positioning")
            << true << int(QGeoPositionInfoSource::NonSatellitePositioningMethods) << true;
    }

    void servicesEnabled()
    {
        QFETCH(bool, hasSource);
        QFETCH(int, methods);
        QFETCH(bool, enabled);
        const auto source = hasSource
            ? new FakeSource(QGeoPositionInfoSource::PositioningMethods::fromInt(methods))
            : nullptr;
        QtLocationManager manager(source);
        QCOMPARE(manager.locationServicesEnabled(), enabled);
    }

    void withoutSourceNothingHappens()
    {
        QtLocationManager manager(nullptr);
        RecordingDelegate delegate;
        manager.setDelegate(&delegate);
        // With a null source these calls must return without effect. The request does not end in
        // denied either, since nothing has answered it.
        manager.requestWhenInUseAuthorization();
        manager.startMonitoringSignificantLocationChanges();
        manager.stopMonitoringSignificantLocationChanges();
        QCOMPARE(manager.authorizationStatus(), AuthorizationStatus::notDetermined);
        QCOMPARE(manager.location(), std::nullopt);
        QCOMPARE(delegate.authorizationChanges, 0);
    }

    void authorizationFollowsTheSource_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("authorizationChanges");
        QTest::addColumn<int>("failures");
        // p: a position arrives, a: access error, t: time-out, c: source closed, u: unknown error
        QTest::newRow("position") << QStringLiteral("p") << AuthorizationStatus::authorizedAlways << 1 << 0;
        // Changes of status are counted, not events: the second position confirms what the first
        // one set, so "pp" gives one change. "ap" gives two, first to denied and then to
        // authorizedAlways.
        QTest::newRow("positions") << QStringLiteral("pp") << AuthorizationStatus::authorizedAlways << 1 << 0;
        // An access error is an answer about permission, so it is not reported as a failure as
        // well.
        QTest::newRow("access error") << QStringLiteral("a") << AuthorizationStatus::denied << 1 << 0;
        QTest::newRow("granted later") << QStringLiteral("ap") << AuthorizationStatus::authorizedAlways << 2 << 0;
        QTest::newRow("revoked") << QStringLiteral("pa") << AuthorizationStatus::denied << 2 << 0;
        QTest::newRow("time-out") << QStringLiteral("t") << AuthorizationStatus::notDetermined << 0 << 1;
        QTest::newRow("closed") << QStringLiteral("c") << AuthorizationStatus::notDetermined << 0 << 1;
        QTest::newRow("unknown error") << QStringLiteral("u") << AuthorizationStatus::notDetermined << 0 << 1;
    }

    void authorizationFollowsTheSource()
    {
        QFETCH(QString, events);
        QFETCH(int, status);
        QFETCH(int, authorizationChanges);
        QFETCH(int, failures);
        Fixture fixture;
        for (const QChar event : events) {
            switch (event.unicode()) {
            case 'p': fixture.source->deliver(zurich); break;
            case 'a': fixture.source->fail(QGeoPositionInfoSource::AccessError); break;
            case 't': fixture.source->fail(QGeoPositionInfoSource::UpdateTimeoutError); break;
            case 'c': fixture.source->fail(QGeoPositionInfoSource::ClosedError); break;
            case 'u': fixture.source->fail(QGeoPositionInfoSource::UnknownSourceError); break;
            }
        }
        QCOMPARE(fixture.manager.authorizationStatus(), status);
        QCOMPARE(fixture.delegate.authorizationChanges, authorizationChanges);
        QCOMPARE(fixture.delegate.failures.size(), failures);
    }

    void theRequestAsksTheSourceOnlyWhileUndetermined()
    {
        Fixture fixture;
        fixture.manager.requestWhenInUseAuthorization();
        QCOMPARE(fixture.source->updateRequests, 1);
        fixture.source->deliver(zurich);
        // The request is made by asking the source for one position. Once a position has answered
        // it, there is nothing left to ask and the count stays at 1.
        fixture.manager.requestWhenInUseAuthorization();
        QCOMPARE(fixture.source->updateRequests, 1);
        QCOMPARE(fixture.manager.location()->coordinate(), zurich);
    }

    void monitoringReportsOnlySignificantMoves()
    {
        Fixture fixture;
        fixture.source->deliver(zurich);
        QVERIFY2(fixture.delegate.deliveries.isEmpty(), "positions are reported only while monitoring");

        fixture.manager.startMonitoringSignificantLocationChanges();
        QVERIFY(fixture.source->updating);
        // The position seen before the start is no reference point: the same place is reported as
        // the first delivery once monitoring runs.
        fixture.source->deliver(zurich);
        // 50 m is too little and 120 m is enough, so the threshold lies between them. With the
        // invalid coordinate ignored as well, two of these four positions are reported.
        fixture.source->deliver(zurich.atDistanceAndAzimuth(50, 90));
        const auto farther = zurich.atDistanceAndAzimuth(120, 90);
        fixture.source->deliver(farther);
        fixture.source->deliver(QGeoCoordinate());

        QCOMPARE(fixture.delegate.deliveries.size(), 2);
        QCOMPARE(fixture.delegate.deliveries.at(0).at(0).coordinate(), zurich);
        QCOMPARE(fixture.delegate.deliveries.at(1).at(0).coordinate(), farther);
        // The invalid coordinate came last but has not replaced the location.
        QCOMPARE(fixture.manager.location()->coordinate(), farther);

        fixture.manager.stopMonitoringSignificantLocationChanges();
        QVERIFY(!fixture.source->updating);
        // 5000 m would be significant by far, and the fake still emits, so the unchanged count
        // shows that stopping took effect.
        fixture.source->deliver(zurich.atDistanceAndAzimuth(5000, 0));
        QCOMPARE(fixture.delegate.deliveries.size(), 2);
    }
};

QTEST_GUILESS_MAIN(QtLocationManagerTests)
#include "QtLocationManagerTests.moc"
