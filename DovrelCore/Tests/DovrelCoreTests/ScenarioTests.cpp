/*
 * Runs Scenario::menuState over fixtures at a fixed time and checks the MenuState that comes back:
 * which connection is active, which notice takes the place of a failed fixture, and which line a
 * penalty leads to. Qt Test calls a function ending in _data first, then runs the test function of
 * the same name once for each row it added. The tests reach menuState through run(), which ends
 * the program on an error and otherwise hands back the state.
 */
#include "DovrelCore/Scenario.h"

#include "TestSupport/TaskOutcome.h"
#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

const QString fixtures = QStringLiteral(DOVREL_TEST_FIXTURES);
// A fixed UTC time, so that the result does not depend on the day or the time zone in which the
// tests run.
const QDateTime noon = QDateTime::fromString(u"2026-08-09T12:40:00Z"_s, Qt::ISODate);
// Written with braces, since activeIds() compares ids as text in the form toString() gives them.
const QString first = u"{00000000-0000-0000-0000-000000000001}"_s;
const QString second = u"{00000000-0000-0000-0000-000000000002}"_s;
// Marks "no pick" in the int column pinned, where 0 and 1 are real indexes. The activeIndex column
// also holds -1 once, but there it is passed on as a negative index.
constexpr int none = -1;

std::optional<Coordinate> positionNamed(const QString &name)
{
    if (name == u"Bern"_s)
        return Scenario::atBern();
    if (name == u"Wollishofen"_s)
        return Scenario::atWollishofen();
    if (name == u"Genève"_s)
        return Coordinate{46.21021, 6.14243};
    // The empty name means no position. A misspelt name ends here too, and its row would then run
    // without a position.
    return std::nullopt;
}

MenuState run(const QString &folder, const QString &scenario, std::optional<QList<Connection>> connections,
              int activeIndex, std::optional<Coordinate> position, std::optional<int> pinned, int penalty = 8)
{
    auto outcome = TestSupport::runTask(Scenario::menuState(folder, scenario, noon, std::move(connections), activeIndex,
                                                            u"en"_s, false, position, pinned, penalty));
    // QVERIFY does not fit here, as it leaves the function without returning a value. Ending the
    // program also keeps the next line from reading an empty value.
    if (outcome.error)
        qFatal("Scenario::menuState failed");
    return *outcome.value;
}

// Gathers all active rows instead of stopping at the first, so that two active rows, or none, give
// a different list and fail the comparison.
QStringList activeIds(const MenuState &state)
{
    QStringList ids;
    for (const ConnectionRow &row : state.rows) {
        if (row.isActive)
            ids.append(row.id.toString());
    }
    return ids;
}

} // namespace

class ScenarioTests : public QObject {
    Q_OBJECT

private slots:
    void choosesTheActiveConnection_data()
    {
        QTest::addColumn<bool>("noConnections");
        QTest::addColumn<int>("activeIndex");
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<QStringList>("expectedActive");

        QTest::newRow("index past the end gives the first") << false << 5 << QString() << none << QStringList{first};
        QTest::newRow("negative index gives the first") << false << -1 << QString() << none << QStringList{first};
        QTest::newRow("index picks") << false << 1 << QString() << none << QStringList{second};
        // Index 0 alone would give the first connection, so the second can come only from the
        // position.
        QTest::newRow("position at an origin") << false << 0 << u"Bern"_s << none << QStringList{second};
        QTest::newRow("position outranks the index") << false << 1 << u"Wollishofen"_s << none << QStringList{first};
        // Index 1 alone would give the second connection. Getting the first shows that a position
        // near no origin still switches the index off.
        QTest::newRow("position far away falls back to the first, not the index")
            << false << 1 << u"Genève"_s << none << QStringList{first};
        // The position at Bern gives the second connection in the row above, so the first one here
        // comes from the pick 0.
        QTest::newRow("pick by hand outranks the position") << false << 0 << u"Bern"_s << 0 << QStringList{first};
        QTest::newRow("pick by hand without position") << false << 0 << QString() << 1 << QStringList{second};
        QTest::newRow("no connections, none active") << true << 0 << u"Bern"_s << none << QStringList{};
    }

    void choosesTheActiveConnection()
    {
        QFETCH(bool, noConnections);
        QFETCH(int, activeIndex);
        QFETCH(QString, position);
        QFETCH(int, pinned);
        QFETCH(QStringList, expectedActive);

        // nullopt leaves the connections to the scenario, which has two here. An empty list is a
        // real choice of no connections and must give no rows, even with a position set.
        const MenuState state = run(fixtures, u"direct"_s,
                                    noConnections ? std::optional(QList<Connection>{}) : std::nullopt, activeIndex,
                                    positionNamed(position), pinned == none ? std::nullopt : std::optional(pinned));

        QCOMPARE(activeIds(state), expectedActive);
        QCOMPARE(state.rows.size(), noConnections ? 0 : 2);
    }

    void failedFixtureBecomesTheNotice_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expectedNotice");

        QTest::newRow("nothing found: the menu's own text") << u"no-trips"_s << u"No departures found"_s;
        QTest::newRow("service error condition")
            << u"refused"_s << u"Could not read the timetable response: SERVICE_UNAVAILABLE"_s;
        QTest::newRow("missing fixture")
            << u"absent"_s
            << u"No fixture named 'absent/trips'. Looked in:\n  @/absent/trips.xml\n  @/absent-trips.xml"_s;
        QTest::newRow("unreadable fixture") << u"folder"_s << u"Could not read the fixture file @/folder/trips.xml: it is a folder"_s;
    }

    void failedFixtureBecomesTheNotice()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, expectedNotice);
        QTemporaryDir temporary;
        const QString folder = temporary.path();
        // Stored flat under the second name that the missing-fixture notice lists, while refused
        // uses the first form, a folder for the scenario. Both lookups are covered this way.
        QFile::copy(fixtures + u"/no-trips/trips.xml"_s, folder + u"/no-trips-trips.xml"_s);
        TestSupport::writeFile(folder + u"/refused/trips.xml"_s,
                  "<OJP xmlns=\"http://www.vdv.de/ojp\"><OJPResponse><OJPTripDelivery><ErrorCondition>"
                  "<GeneralProblemType>SERVICE_UNAVAILABLE</GeneralProblemType>"
                  "</ErrorCondition></OJPTripDelivery></OJPResponse></OJP>");
        // A folder with the fixture's name exists but cannot be read as a file, so it must give a
        // different notice from a missing one.
        QDir(folder).mkpath(u"folder/trips.xml"_s);

        const MenuState state = run(folder, scenario, std::nullopt, 0, std::nullopt, std::nullopt);

        // The rows are made before the temporary folder exists, so they write @ where its path
        // belongs.
        QCOMPARE(state.notice, std::optional(QString(expectedNotice).replace(u'@', folder)));
        QVERIFY(!state.card);
    }

    void penaltyIsClampedToWholePercentRange_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("expectedLine");
        QTest::newRow("above 100 acts as 100") << 150 << u"S8"_s;
        QTest::newRow("below 0 acts as 0") << -5 << u"S24"_s;
    }

    void penaltyIsClampedToWholePercentRange()
    {
        QFETCH(int, percent);
        QFETCH(QString, expectedLine);

        const MenuState state = run(fixtures, u"fewer-changes"_s, std::nullopt, 0, std::nullopt, std::nullopt, percent);

        // One fixture gives S8 at the upper limit and S24 at the lower, so the line in the title
        // tells which limit the percentage was held to.
        QCOMPARE(state.title.line, std::optional(expectedLine));
    }
};

QTEST_GUILESS_MAIN(ScenarioTests)
#include "ScenarioTests.moc"
