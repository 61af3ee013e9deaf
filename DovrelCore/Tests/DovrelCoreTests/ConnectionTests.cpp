/*
 * Checks the value types for stations, connections and coordinates: how a connection's name is cut
 * to a length, whether equality and hashes agree, how JSON is read and written, and how distances
 * come out. Name lengths are measured with UserPerceivedText, so composed and decomposed letters
 * count alike. The JSON tests compare text byte for byte, which fixes key order, letter case and
 * the treatment of absent numbers. Unreadable input is mostly made by changing one piece of a
 * small valid text, so each such row has a single cause.
 */
#include "DovrelCore/Connection.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QHash>
#include <QTest>

using namespace DovrelCore;
using Json = nlohmann::ordered_json;

namespace {

const QString wollishofen = QStringLiteral("Zürich Wollishofen (Zürich)");
const QString stGallen = QStringLiteral("St. Gallen (St. Gallen)");

// Every call draws a new id, so two connections between the same stops are not equal; compare
// their names, or copy one.
Connection between(const QString &origin, const QString &destination)
{
    return Connection { QUuid::createUuid(), Station(QStringLiteral("ch:1:sloid:1"), origin),
        Station(QStringLiteral("ch:1:sloid:2"), destination) };
}

Json parsed(const char *text)
{
    return Json::parse(text);
}

// The pieces join without any white space, since the written JSON has to match this text exactly.
// The last one needs its own delimiter because "(BE)" is followed by a quote, which would end a
// plain raw string.
const char *sampleConnection = R"({"id":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10",)"
                               R"("origin":{"id":"ch:1:sloid:3009","name":"Zürich Wollishofen","displayName":"Zürich Wollishofen","latitude":47.3433,"longitude":8.5304},)"
                               R"json("destination":{"id":"ch:1:sloid:7000","name":"Bern","displayName":"Bern (BE)","probability":0.75}})json";

} // namespace

class ConnectionTests : public QObject {
    Q_OBJECT

private slots:
    void shortNameCutsEachStopName_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");

        const QString bern = QStringLiteral("Bern");
        const QString zurichHB = QStringLiteral("Zürich HB");
        // The arrow and its two blanks take 3 of the 34 characters, leaving 31. Both names are
        // longer than half of that, so the origin gets 16 and the destination 15, each with its
        // ellipsis included.
        QTest::newRow("both sides cut") << wollishofen << stGallen << 34
                                        << QStringLiteral("Zürich Wollisho… → St. Gallen (St…");
        // 27 + 3 + 4 makes 34, so nothing is cut. With one character less, in the next row, Bern
        // keeps its 4 and the origin is cut to 26.
        QTest::newRow("exactly fits") << wollishofen << bern << 34 << QStringLiteral("Zürich Wollishofen (Zürich) → Bern");
        QTest::newRow("short destination leaves its budget to the origin")
            << wollishofen << bern << 33 << QStringLiteral("Zürich Wollishofen (Züric… → Bern");
        QTest::newRow("short origin leaves its budget to the destination")
            << bern << wollishofen << 20 << QStringLiteral("Bern → Zürich Wolli…");
        // Of 8 characters 5 are left for the names: 3 for the origin and 2 for the destination.
        QTest::newRow("tiny budgets") << zurichHB << bern << 8 << QStringLiteral("Zü… → B…");
        // One character for each name leaves no room for an ellipsis, so the first letter stands
        // alone.
        QTest::newRow("budget below two keeps one character") << zurichHB << bern << 5 << QStringLiteral("Z → B");
        // The result never drops below one character for each stop that has a name, even if it
        // then exceeds the limit: "Z → B" is 5 long.
        QTest::newRow("zero keeps one character each") << zurichHB << bern << 0 << QStringLiteral("Z → B");
        QTest::newRow("negative keeps one character each") << zurichHB << bern << -4 << QStringLiteral("Z → B");
        QTest::newRow("empty origin stays empty") << QString() << wollishofen << 10 << QStringLiteral(" → Zürich…");
        // A decomposed ü: the accent belongs to its letter and counts as nothing extra.
        QTest::newRow("combining accent is one character")
            << QStringLiteral("Zu\u0308rich Wollishofen") << bern << 10 << QStringLiteral("Zu\u0308r… → Be…");
        QTest::newRow("combining accent never cut off")
            << QStringLiteral("Mu\u0308\u0308nster") << bern << 10 << QStringLiteral("Mu\u0308\u0308n… → Be…");
        // Counted in UTF-16 units the name would be 14 long and get cut; in characters it is 6 + 3
        // + 4 = 13.
        QTest::newRow("decomposed full name fits")
            << QStringLiteral("Zu\u0308rich") << QStringLiteral("Bern") << 13 << QStringLiteral("Zu\u0308rich → Bern");
    }

    void shortNameCutsEachStopName()
    {
        QFETCH(QString, origin);
        QFETCH(QString, destination);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);

        const QString result = between(origin, destination).shortName(maxLength);
        QCOMPARE(result, expected);
        if (result != between(origin, destination).name())
            QVERIFY(UserPerceivedText::length(result) <= std::max(maxLength, 5));
    }

    void nameJoinsStopNamesNotDisplayNames()
    {
        const Connection connection { QUuid::createUuid(),
            Station(QStringLiteral("a"), QStringLiteral("Zürich HB"), QStringLiteral("Zürich HB (ZH)")),
            Station(QStringLiteral("b"), QStringLiteral("Bern"), QStringLiteral("Bern (BE)")) };
        QCOMPARE(connection.name(), QStringLiteral("Zürich HB → Bern"));
        QCOMPARE(UserPerceivedText::length(connection.name()), 16);
    }

    void stationDefaultsAndCoordinate()
    {
        const Station plain(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern"));
        QCOMPARE(plain.displayName, QStringLiteral("Bern"));
        QCOMPARE(plain.coordinate(), std::nullopt);

        // A latitude without a longitude is no place, so both must be present.
        const Station halfPlaced(QStringLiteral("x"), QStringLiteral("X"), std::nullopt, 47.0);
        QCOMPARE(halfPlaced.coordinate(), std::nullopt);

        // An empty display name that is given stays empty; the name steps in only when none is
        // given.
        const Station placed(QStringLiteral("x"), QStringLiteral("X"), QString(), 47.0, 8.5);
        QCOMPARE(placed.displayName, QString());
        QCOMPARE(placed.coordinate(), (Coordinate { 47.0, 8.5 }));
    }

    void equalityAndHashingCoverEveryField()
    {
        const Connection connection = between(wollishofen, stGallen);
        Connection otherId = connection;
        otherId.id = QUuid::createUuid();
        Connection otherDestination = connection;
        otherDestination.destination.name = QStringLiteral("Bern");
        QVERIFY(connection != otherId);
        QVERIFY(connection != otherDestination);

        Connection copy = connection;
        QCOMPARE(copy, connection);
        QCOMPARE(qHash(copy), qHash(connection));

        Station absent(QStringLiteral("x"), QStringLiteral("X"));
        Station zero = absent;
        zero.probability = 0.0;
        QVERIFY(absent != zero);
        // Unequal values may share a hash in general. This asks for more: an absent probability
        // must not hash like 0.0.
        QVERIFY(qHash(absent) != qHash(zero));

        Station negativeZero = zero;
        negativeZero.probability = -0.0;
        QCOMPARE(negativeZero, zero);
        // 0.0 and -0.0 compare equal but differ in their bits, so hashing the raw bits would break
        // lookups in sets.
        QCOMPARE(qHash(negativeZero), qHash(zero));

        QSet<Connection> set { connection, copy, otherId };
        QCOMPARE(set.size(), 2);
    }

    void connectionJsonIsCompactInKeyOrderWithUpperCaseId()
    {
        const auto connection = Connection::fromJson(parsed(sampleConnection));
        QVERIFY(connection);
        QCOMPARE(connection->id, QUuid::fromString(QStringLiteral("6f1c3a52-1b9e-4c47-9d4f-2a8b3c7e5d10")));
        QCOMPARE(connection->origin.latitude, 47.3433);
        QCOMPARE(connection->destination.displayName, QStringLiteral("Bern (BE)"));
        QCOMPARE(connection->destination.latitude, std::nullopt);
        QCOMPARE(connection->destination.probability, 0.75);
        // Reading accepts either case, while QUuid prints lower case, so writing has to restore
        // the capitals. Numbers absent from the sample must stay absent.
        QCOMPARE(QString::fromStdString(connection->toJson().dump()), QString::fromUtf8(sampleConnection));
    }

    void jsonReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");

        QByteArray sample(sampleConnection);
        QTest::newRow("sample") << sample << true;
        // replace() changes sample in place; the row added before keeps its own value.
        QTest::newRow("lower-case id")
            << sample.replace("6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10", "6f1c3a52-1b9e-4c47-9d4f-2a8b3c7e5d10") << true;
        const QByteArray minimal(R"({"id":"00000000-0000-0000-0000-000000000000","destination":{"id":"b","name":"B","displayName":"B"},)"
                                 R"("origin":{"id":"a","name":"A","displayName":"A","latitude":null,"longitude":8,"probability":null,"extra":1}})");
        QTest::newRow("any key order, nulls, integers, unknown keys") << minimal << true;
        // Works on a copy, as replace() edits in place and the next row needs minimal unchanged.
        const auto without = [&](const char *from, const char *to) { return QByteArray(minimal).replace(from, to); };
        // QUuid itself reads ids in braces, so the reader has to be stricter than QUuid.
        QTest::newRow("id with braces") << without("\"00000000-0000-0000-0000-000000000000\"", "\"{00000000-0000-0000-0000-000000000000}\"") << false;
        QTest::newRow("id not a uuid") << without("00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-00000000000g") << false;
        // The length is still that of a valid id, so checking the length alone would not notice
        // the shifted hyphen.
        QTest::newRow("id with a hyphen out of place") << without("00000000-0000-0000-0000-000000000000", "0000000-00000-0000-0000-000000000000") << false;
        QTest::newRow("id a number") << without("\"00000000-0000-0000-0000-000000000000\"", "7") << false;
        QTest::newRow("no destination") << without("\"destination\"", "\"target\"") << false;
        QTest::newRow("station without displayName") << without("\"displayName\":\"A\"", "\"display\":\"A\"") << false;
        QTest::newRow("station name a number") << without("\"name\":\"A\"", "\"name\":1") << false;
        QTest::newRow("longitude a string") << without("\"longitude\":8", "\"longitude\":\"8\"") << false;
        QTest::newRow("origin an array") << QByteArray(R"({"id":"00000000-0000-0000-0000-000000000000","origin":[],"destination":{"id":"b","name":"B","displayName":"B"}})") << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
    }

    void jsonReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        // Every row is well-formed JSON, so a refusal comes from fromJson() and arrives as an
        // empty optional, not as an exception.
        QCOMPARE(Connection::fromJson(Json::parse(json.constData())).has_value(), readable);
    }

    void stationJsonLeavesOutAbsentNumbersAndRoundTrips()
    {
        // The missing latitude is left out, not written as null, and the longitude is kept
        // although it gives no coordinate by itself.
        const Station station(QStringLiteral("ch:1:sloid:3009"), QStringLiteral("Bern"), std::nullopt, std::nullopt, 7.44);
        QCOMPARE(QString::fromStdString(station.toJson().dump()),
            QStringLiteral(R"({"id":"ch:1:sloid:3009","name":"Bern","displayName":"Bern","longitude":7.44})"));
        QCOMPARE(Station::fromJson(station.toJson()), station);

        const Connection connection = between(wollishofen, stGallen);
        QCOMPARE(Connection::fromJson(Json::parse(connection.toJson().dump())), connection);
    }

    void coordinateJson()
    {
        const Coordinate coordinate { 47.378177, -0.5 };
        QCOMPARE(QString::fromStdString(coordinate.toJson().dump()),
            QStringLiteral(R"({"latitude":47.378177,"longitude":-0.5})"));
        QCOMPARE(Coordinate::fromJson(coordinate.toJson()), coordinate);
        QCOMPARE(Coordinate::fromJson(parsed(R"({"latitude":47})")), std::nullopt);
        // null means absent for a station's numbers, but a coordinate can't do without either of
        // them.
        QCOMPARE(Coordinate::fromJson(parsed(R"({"latitude":47,"longitude":null})")), std::nullopt);
    }

    void distanceIsHaversineOnTheGivenSphere()
    {
        const Coordinate zurich { 47.0, 8.5 };
        const Coordinate north { 48.0, 8.5 };
        // One degree along a meridian is the radius times π/180, so 111,194.93 m fixes the radius
        // at 6,371,000 m.
        QVERIFY(std::abs(zurich.distance(north) - 111'194.93) < 0.01);
        QCOMPARE(north.distance(zurich), zurich.distance(north));
        QCOMPARE(zurich.distance(zurich), 0.0);

        const Coordinate bern { 46.948825, 7.439122 };
        // The two directions may differ in the last bits once longitudes are involved, hence a
        // tolerance and no exact comparison.
        QVERIFY(std::abs(zurich.distance(bern) - bern.distance(zurich)) < 1e-6);
        // Opposite points lie half the circumference apart, π times the radius. Here the haversine
        // term reaches 1, and rounding above that would take an arcsine out of its domain.
        QVERIFY(std::abs(Coordinate { 0, 0 }.distance(Coordinate { 0, 180 }) - 20'015'086.8) < 1.0);
    }

    void coordinateHashTreatsSignedZerosAlike()
    {
        QCOMPARE((Coordinate { 0.0, -0.0 }), (Coordinate { -0.0, 0.0 }));
        // Equal coordinates must have equal hashes, whichever of the two numbers carries the minus
        // sign.
        QCOMPARE(qHash(Coordinate { 0.0, -0.0 }), qHash(Coordinate { -0.0, 0.0 }));
    }
};

QTEST_GUILESS_MAIN(ConnectionTests)
#include "ConnectionTests.moc"
