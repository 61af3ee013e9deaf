/*
 * Checks how FixtureProvider finds, reads and filters the XML files it answers trip and station
 * requests from. Tests about finding files or limiting trips write small responses into a
 * temporary folder; those about parsing and station search use the shared folder
 * DOVREL_TEST_FIXTURES. Each request goes through TestSupport::runTask, whose outcome holds either
 * the value or the error. The last test covers where fixtures are looked for by default.
 */
#include "DovrelCore/Transport/FixtureProvider.h"
#include "DovrelCore/Transport/TransportError.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TaskOutcome.h"
#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// Passed to the trips requests. The trips written here start 10 to 50 minutes after it.
const QDateTime noon = QDateTime::fromString(u"2026-08-09T12:00:00Z"_s, Qt::ISODate);

// A trip response holding one single-ride trip per (id, start) pair, in the order given.
QByteArray tripsResponse(const QList<std::pair<QString, QString>> &trips)
{
    QString body = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   u"<OJP xmlns:siri=\"http://www.siri.org.uk/siri\" xmlns=\"http://www.vdv.de/ojp\" version=\"2.0\">"
                   u"<OJPResponse><siri:ServiceDelivery><OJPTripDelivery>"_s;
    for (const auto &[id, start] : trips) {
        // Each trip lasts an hour: 12:30 ends at 13:30. A UTC time keeps its Z when written back,
        // so start and end have the same form.
        const QString end = QDateTime::fromString(start, Qt::ISODate).addSecs(3600).toString(Qt::ISODate);
        // %2 and %3 occur twice, as the trip's times and again as the leg's. The three-argument
        // arg() fills all places in one pass, so a percent sign in an id would not be taken for a
        // place.
        body += u"<TripResult><Trip><Id>%1</Id><StartTime>%2</StartTime><EndTime>%3</EndTime><Leg><TimedLeg>"
                u"<LegBoard><siri:StopPointRef>a</siri:StopPointRef><StopPointName><Text>A</Text></StopPointName>"
                u"<ServiceDeparture><TimetabledTime>%2</TimetabledTime></ServiceDeparture></LegBoard>"
                u"<LegAlight><siri:StopPointRef>b</siri:StopPointRef><StopPointName><Text>B</Text></StopPointName>"
                u"<ServiceArrival><TimetabledTime>%3</TimetabledTime></ServiceArrival></LegAlight>"
                u"<Service><Mode><PtMode>rail</PtMode></Mode><PublishedServiceName><Text>S8</Text></PublishedServiceName>"
                u"</Service></TimedLeg></Leg></Trip></TripResult>"_s.arg(id, start, end);
    }
    body += u"</OJPTripDelivery></siri:ServiceDelivery></OJPResponse></OJP>"_s;
    return body.toUtf8();
}

QByteArray oneTrip(const QString &id)
{
    return tripsResponse({{id, u"2026-08-09T12:30:00Z"_s}});
}

// Keeps the order of the answer, so the comparisons check sorting as well as content.
QStringList tripIds(const QList<Trip> &trips)
{
    QStringList ids;
    for (const Trip &trip : trips)
        ids.append(trip.id);
    return ids;
}

QStringList stationIds(const QList<Station> &stations)
{
    QStringList ids;
    for (const Station &station : stations)
        ids.append(station.id);
    return ids;
}

} // namespace

class FixtureProviderTests : public QObject {
    Q_OBJECT

private slots:
    void missingFixtureNamesBothCandidates_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("trips") << u"trips"_s;
        QTest::newRow("locations") << u"locations"_s;
    }

    void missingFixtureNamesBothCandidates()
    {
        QFETCH(QString, request);
        QTemporaryDir temporary;
        // This subfolder is never created, so neither candidate can exist.
        const QString folder = temporary.path() + u"/f"_s;
        FixtureProvider provider(folder, u"direct"_s);

        const auto error = request == u"trips"_s
            ? TestSupport::runTask(provider.trips(u"a"_s, u"b"_s, noon, 4)).errorAs<FixtureProvider::FixtureError>()
            : TestSupport::runTask(provider.stations(u"Bern"_s)).errorAs<FixtureProvider::FixtureError>();

        QVERIFY(error);
        QCOMPARE(error->kind(), FixtureProvider::FixtureError::Kind::notFound);
        QCOMPARE(error->name(), u"direct/"_s + request);
        const QString inFolder = folder + u"/direct/"_s + request + u".xml"_s;
        const QString flat = folder + u"/direct-"_s + request + u".xml"_s;
        // The order is part of the check: the file inside the scenario folder is tried before the
        // one beside it.
        QCOMPARE(error->searched(), (QList<QString>{inFolder, flat}));
        QCOMPARE(error->description(),
                 u"No fixture named 'direct/"_s + request + u"'. Looked in:\n  "_s + inFolder + u"\n  "_s + flat);
    }

    void readsTheFirstCandidateThatExists_data()
    {
        // Each row says which of the two files exist. They hold different trip ids, so the id in
        // the answer tells which file was read.
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("only inside the scenario folder") << true << false << u"in-folder"_s;
        QTest::newRow("only beside it") << false << true << u"flat"_s;
        QTest::newRow("both: the folder's file wins") << true << true << u"in-folder"_s;
    }

    void readsTheFirstCandidateThatExists()
    {
        QFETCH(bool, inFolder);
        QFETCH(bool, flat);
        QFETCH(QString, expectedId);
        QTemporaryDir folder;
        if (inFolder)
            TestSupport::writeFile(folder.filePath(u"busy/trips.xml"_s), oneTrip(u"in-folder"_s));
        if (flat)
            TestSupport::writeFile(folder.filePath(u"busy-trips.xml"_s), oneTrip(u"flat"_s));

        // The provider is a temporary that lives until the end of this statement, so the task has
        // to finish inside runTask.
        const auto outcome = TestSupport::runTask(FixtureProvider(folder.path(), u"busy"_s).trips(u"a"_s, u"b"_s, noon, 4));

        QVERIFY(!outcome.error);
        QCOMPARE(tripIds(*outcome.value), QStringList{expectedId});
    }

    void unreadableFileFailsWithoutFallingBack()
    {
        QTemporaryDir folder;
        // Creates a directory with the name of the file: the first candidate exists but cannot be
        // read as a file.
        QVERIFY(QDir(folder.path()).mkpath(u"busy/trips.xml"_s));
        // A valid second candidate, so that falling back to it would succeed and be noticed. The
        // error must name the first path instead.
        TestSupport::writeFile(folder.filePath(u"busy-trips.xml"_s), oneTrip(u"flat"_s));

        const auto outcome = TestSupport::runTask(FixtureProvider(folder.path(), u"busy"_s).trips(u"a"_s, u"b"_s, noon, 4));

        const auto error = outcome.errorAs<FixtureProvider::FileError>();
        QVERIFY(error);
        QCOMPARE(error->path(), folder.filePath(u"busy/trips.xml"_s));
    }

    void answersWithTheEarliestTripsUpToTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expectedIds");
        // A limit of zero gives an empty answer, not an error, and a limit above the five trips
        // gives all of them.
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("two earliest") << 2 << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("exactly all") << 5 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        QTest::newRow("more than there are") << 9 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    }

    void answersWithTheEarliestTripsUpToTheLimit()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, expectedIds);
        QTemporaryDir folder;
        // The file order is c, a, e, b, d, while the start times run from a to e. With a limit of
        // 2, cutting before sorting would give c and a instead of a and b.
        TestSupport::writeFile(folder.filePath(u"five/trips.xml"_s),
                  tripsResponse({{u"c"_s, u"2026-08-09T12:30:00Z"_s}, {u"a"_s, u"2026-08-09T12:10:00Z"_s},
                                 {u"e"_s, u"2026-08-09T12:50:00Z"_s}, {u"b"_s, u"2026-08-09T12:20:00Z"_s},
                                 {u"d"_s, u"2026-08-09T12:40:00Z"_s}}));

        const auto outcome = TestSupport::runTask(FixtureProvider(folder.path(), u"five"_s).trips(u"x"_s, u"y"_s, noon, limit));

        QVERIFY(!outcome.error);
        QCOMPARE(tripIds(*outcome.value), expectedIds);
    }

    void parserFailurePassesThrough()
    {
        // The error from reading the response arrives as the TransportError itself, not wrapped in
        // one of the provider's own error types.
        const auto outcome = TestSupport::runTask(
            FixtureProvider(QStringLiteral(DOVREL_TEST_FIXTURES), u"no-trips"_s).trips(u"a"_s, u"b"_s, noon, 4));

        QCOMPARE(outcome.errorAs<TransportError>(), TransportError::noResults());
    }

    void givenFailureComesBeforeAnyFile()
    {
        // The same folder and scenario answer the station searches below, so the 503 can only come
        // from the third argument. It applies to both kinds of request.
        FixtureProvider provider(QStringLiteral(DOVREL_TEST_FIXTURES), u"direct"_s, TransportError::http(503));

        QCOMPARE(TestSupport::runTask(provider.trips(u"a"_s, u"b"_s, noon, 4)).errorAs<TransportError>(),
                 TransportError::http(503));
        QCOMPARE(TestSupport::runTask(provider.stations(u"Bern"_s)).errorAs<TransportError>(), TransportError::http(503));
    }

    void stationSearchMatchesEitherNameIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedIds");
        // The ids are compared in order, so these lists also fix the order of the matches.
        QTest::newRow("stop name, lower case")
            << u"wollishofen"_s << QStringList{u"ch:1:sloid:3009"_s, u"ch:1:sloid:91437"_s};
        // The brackets and the full stop are matched as plain text, not as a pattern.
        QTest::newRow("only in the display name")
            << u"(St. Gallen)"_s << QStringList{u"ch:1:sloid:6302"_s, u"ch:1:sloid:6303"_s};
        QTest::newRow("upper case with umlaut") << u"ZÜRICH HB"_s << QStringList{u"ch:1:sloid:3000"_s};
        // Here the umlaut is a "u" followed by a combining mark. It must match the single
        // character "ü", so both spellings have to be brought to one form before comparing.
        QTest::newRow("umlaut typed decomposed") << u"Zu\u0308rich HB"_s << QStringList{u"ch:1:sloid:3000"_s};
        QTest::newRow("upper case, decomposed") << u"ZU\u0308RICH HB"_s << QStringList{u"ch:1:sloid:3000"_s};
        // Blanks and line ends around the text are dropped before the search.
        QTest::newRow("trimmed") << u"  bern\n"_s << QStringList{u"ch:1:sloid:7000"_s, u"ch:1:sloid:16161"_s};
        QTest::newRow("no match") << u"Genève"_s << QStringList{};
    }

    void stationSearchMatchesEitherNameIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expectedIds);

        const auto outcome = TestSupport::runTask(FixtureProvider(QStringLiteral(DOVREL_TEST_FIXTURES), u"direct"_s).stations(text));

        QVERIFY(!outcome.error);
        QCOMPARE(stationIds(*outcome.value), expectedIds);
    }

    void shortSearchReadsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one letter") << u"B"_s;
        QTest::newRow("one letter within blanks") << u"  B \n"_s;
        // Two code units that compose to the single letter "é". The length is therefore counted
        // after composing, and one letter is too short to search for.
        QTest::newRow("a letter with its accent") << u"e\u0301"_s;
        QTest::newRow("empty") << QString();
    }

    void shortSearchReadsNothing()
    {
        QFETCH(QString, text);
        // The folder stays empty, so looking for a file would end in a FixtureError. An empty
        // answer without an error shows that no file was sought.
        QTemporaryDir folder;

        const auto outcome = TestSupport::runTask(FixtureProvider(folder.path(), u"direct"_s).stations(text));

        QVERIFY(!outcome.error);
        QVERIFY(outcome.value->isEmpty());
    }

    // The program runs from <root>/libexec/dovrel, as installed.
    void defaultDirectoryFollowsWhereTheProgramRuns_data()
    {
        // In the expected paths "@" stands for the temporary root, which is known only once the
        // test runs.
        QTest::addColumn<std::optional<QByteArray>>("variable");
        QTest::addColumn<bool>("folderBesideTheProgram");
        QTest::addColumn<QString>("expected");

        // The variable wins even though a fixtures folder lies beside the program, and its path
        // need not exist.
        QTest::newRow("variable set") << std::optional<QByteArray>("/somewhere/else") << true << u"/somewhere/else"_s;
        QTest::newRow("build tree") << std::optional<QByteArray>() << true << u"@/libexec/dovrel/fixtures"_s;
        // Without that folder the path goes up two levels from the program's folder and into
        // share. An empty variable, as in the next row, counts as not set.
        QTest::newRow("installed") << std::optional<QByteArray>() << false << u"@/share/dovrel/fixtures"_s;
        QTest::newRow("empty variable") << std::optional<QByteArray>("") << false << u"@/share/dovrel/fixtures"_s;
    }

    void defaultDirectoryFollowsWhereTheProgramRuns()
    {
        QFETCH(std::optional<QByteArray>, variable);
        QFETCH(bool, folderBesideTheProgram);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString program = root.filePath(u"libexec/dovrel"_s);
        // mkpath also creates the parents. The fixtures folder is made only for rows that expect
        // it to be found.
        QVERIFY(QDir().mkpath(folderBesideTheProgram ? program + u"/fixtures"_s : program));

        // Has to be in place before defaultDirectory() is called, and lasts until the end of the
        // test.
        const TestSupport::ScopedEnvironment fixtures("DOVREL_FIXTURES", variable);
        // replace() changes `expected` itself, which is this row's own copy, so the table is not
        // affected.
        QCOMPARE(FixtureProvider::defaultDirectory(program), expected.replace(u'@', root.path()));
    }
};

QTEST_GUILESS_MAIN(FixtureProviderTests)
#include "FixtureProviderTests.moc"
