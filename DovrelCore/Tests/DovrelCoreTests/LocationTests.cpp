/*
 * Covers which location permissions count as usable, what the fixed location provider answers, and
 * how NearestConnection::pick chooses a connection around the point `here`. Test connections are
 * placed due north of that point at a given number of metres, and pickedStop reduces the result to
 * the id of its origin so that rows can compare plain text. The rules checked are an inclusive
 * radius, nearest first, and a preference for the current connection when distances differ by less
 * than a metre.
 */
#include "DovrelCore/FixedLocationProvider.h"
#include "DovrelCore/LocationPermission.h"
#include "DovrelCore/NearestConnection.h"

#include "TestSupport/TaskOutcome.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace DovrelCore;

namespace {

const Coordinate here { 47.3769, 8.5417 };

// A point the given number of metres north of `here`, on its meridian.
Coordinate north(double metres)
{
    // Metres become degrees as a share of the full circle, whose circumference is π times the
    // diameter: 2000 m is about 0.018 degrees. The diameter must agree with the one
    // Coordinate::distance works with, or the distances in the rows drift.
    return { here.latitude + metres * 360.0 / (std::numbers::pi * 12'742'000.0), here.longitude };
}

// Each call makes a new id, so two connections from the same stop remain different ones. Without
// an origin the station gets neither latitude nor longitude.
Connection from(const QString &stop, std::optional<Coordinate> origin)
{
    return Connection { QUuid::createUuid(),
        Station(stop, stop, std::nullopt, origin ? std::optional(origin->latitude) : std::nullopt,
            origin ? std::optional(origin->longitude) : std::nullopt),
        Station(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern")) };
}

std::optional<QString> pickedStop(const QList<Connection> &connections, const std::optional<Connection> &current,
    double radius = NearestConnection::maximumDistance)
{
    const auto picked = NearestConnection::pick(connections, here, current, radius);
    return picked ? std::optional(picked->origin.id) : std::nullopt;
}

} // namespace

class LocationTests : public QObject {
    Q_OBJECT

private slots:
    void permissionUsability()
    {
        // A permission not yet asked for counts as usable, just like a granted one.
        QVERIFY(isUsable(LocationPermission::notDetermined));
        QVERIFY(isUsable(LocationPermission::granted));
        QVERIFY(!isUsable(LocationPermission::denied));
        QVERIFY(!isUsable(LocationPermission::servicesOff));
    }

    void fixedProviderGivesItsPosition()
    {
        FixedLocationProvider placed(here);
        const auto placedOutcome = TestSupport::runTask(placed.currentPosition());
        QVERIFY(placedOutcome.value);
        QCOMPARE(*placedOutcome.value, here);

        FixedLocationProvider nowhere(std::nullopt);
        const auto nowhereOutcome = TestSupport::runTask(nowhere.currentPosition());
        // The value is an optional inside an optional: the outer one says the task delivered an
        // answer, the inner one is empty because there is no position.
        QVERIFY(nowhereOutcome.value);
        QCOMPARE(*nowhereOutcome.value, std::nullopt);
    }

    void nothingToPick()
    {
        QCOMPARE(pickedStop({}, std::nullopt), std::nullopt);
        Connection halfPlaced = from(QStringLiteral("a"), here);
        // Only the latitude is left. Half a position must be skipped like none at all, not
        // completed with zero.
        halfPlaced.origin.longitude.reset();
        QCOMPARE(pickedStop({ from(QStringLiteral("none"), std::nullopt), halfPlaced }, std::nullopt), std::nullopt);
    }

    void radiusIsInclusive()
    {
        const Coordinate origin = north(2000.0);
        const double exact = here.distance(origin);
        QVERIFY(std::abs(exact - 2000.0) < 1e-6);
        const QList<Connection> connections { from(QStringLiteral("edge"), origin) };
        // The radius is the measured distance, not 2000.0, since rounding may put the measured one
        // slightly to either side. The next smaller double in the following check is then just too
        // short.
        QCOMPARE(pickedStop(connections, std::nullopt, exact), QStringLiteral("edge"));
        QCOMPARE(pickedStop(connections, std::nullopt, std::nextafter(exact, 0.0)), std::nullopt);
        QCOMPARE(pickedStop({ from(QStringLiteral("beyond"), north(2000.1)) }, std::nullopt), std::nullopt);
        // Comparisons with NaN are false, so a check written as "skip if farther than the radius"
        // would let the connection through.
        QCOMPARE(pickedStop(connections, std::nullopt, std::nan("")), std::nullopt);
    }

    void nearestWinsAndNearTiesPreferTheCurrent_data()
    {
        QTest::addColumn<QList<double>>("distances");
        // An index into distances; -1 means no current connection, and an index past the end
        // stands for one that is not in the list.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nearest, not first") << QList<double> { 900, 300, 1500 } << -1 << QStringLiteral("1");
        QTest::newRow("same stop, no current: first") << QList<double> { 100, 100 } << -1 << QStringLiteral("0");
        QTest::newRow("same stop, current second") << QList<double> { 100, 100 } << 1 << QStringLiteral("1");
        QTest::newRow("under a metre apart is a tie") << QList<double> { 100, 100.8 } << 1 << QStringLiteral("1");
        // The current one is picked although 100 is nearer, because 0.8 m is within the tie.
        QTest::newRow("tie behind the nearest") << QList<double> { 100.8, 100 } << 0 << QStringLiteral("0");
        QTest::newRow("a metre apart is no tie") << QList<double> { 100, 101.05 } << 1 << QStringLiteral("0");
        QTest::newRow("current outside the radius") << QList<double> { 100, 2500 } << 1 << QStringLiteral("0");
        // The tie is between 1 and 2 at 100 and 100.5 m. The current one at 500 m is not part of
        // it, so the preference does not apply and 1 wins.
        QTest::newRow("current farther away") << QList<double> { 500, 100, 100.5 } << 0 << QStringLiteral("1");
        QTest::newRow("current unknown") << QList<double> { 500, 100 } << 7 << QStringLiteral("1");
    }

    void nearestWinsAndNearTiesPreferTheCurrent()
    {
        QFETCH(QList<double>, distances);
        QFETCH(int, current);
        QFETCH(QString, expected);

        QList<Connection> connections;
        for (qsizetype index = 0; index < distances.size(); ++index)
            connections.append(from(QString::number(index), north(distances[index])));
        std::optional<Connection> currentConnection;
        if (current >= 0 && current < connections.size())
            currentConnection = connections[current];
        else if (current >= 0)
            currentConnection = from(QStringLiteral("elsewhere"), here);
        QCOMPARE(pickedStop(connections, currentConnection), expected);
    }

    void currentMatchesByIdAndTheListVersionIsReturned()
    {
        const QList<Connection> connections { from(QStringLiteral("first"), north(50)), from(QStringLiteral("second"), north(50)) };
        // The copy keeps the id while both stations change. At an equal 50 m the first connection
        // would win by default, so getting the second proves the match by id, and its unchanged
        // stations prove that the list's entry is returned, not the stale copy.
        Connection stale = connections[1];
        stale.origin = Station(QStringLiteral("moved"), QStringLiteral("Moved"));
        stale.destination = Station(QStringLiteral("other"), QStringLiteral("Other"));
        QCOMPARE(NearestConnection::pick(connections, here, stale, NearestConnection::maximumDistance), connections[1]);
    }
};

QTEST_GUILESS_MAIN(LocationTests)
#include "LocationTests.moc"
