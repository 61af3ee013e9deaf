/*
 * Tests the choice of one trip from a list, given the current time and a tolerance in percent.
 * Trips that left more than 60 s ago are set aside, unless that would leave none. The earliest
 * arrival is then the one to beat: a trip with fewer changes replaces it if it arrives no later
 * than that arrival plus the given percentage of its scheduled duration. Besides the chosen trip
 * the result holds the soonest one and, if the two differ, a reason. The helpers build trips from
 * a few clock times, and the rows name the expected trips by their position in the list.
 */
#include "DovrelCore/TripChoice.h"
#include "DovrelCore/TripPreferences.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// The day is fixed and the time is UTC. ISODateWithMs keeps fractions of a second, which the rows
// just past a limit depend on. Text that does not parse gives an invalid QDateTime, not an error.
QDateTime at(const QString &time)
{
    return QDateTime::fromString(u"2026-08-09T"_s + time + u"Z"_s, Qt::ISODateWithMs);
}

// Place and quays are the same for each call, so trips built from these calls differ only in their
// times, id and number of rides.
StopCall call(const QDateTime &timetabled, std::optional<QDateTime> estimated = std::nullopt)
{
    return StopCall{u"ch:1:sloid:7000"_s, u"Bern"_s, std::nullopt, std::nullopt, timetabled, estimated};
}

// A trip of `rides` rides sharing the time from start to end, with a walk between rides.
Trip journey(const QString &id, const QString &start, const QString &end, int rides,
    std::optional<QString> lastAlightEstimate = std::nullopt, std::optional<QString> firstBoardEstimate = std::nullopt)
{
    const QDateTime startTime = at(start);
    const QDateTime endTime = at(end);
    // rides must be at least 1, as it divides the total. The division is in whole milliseconds:
    // 12:00 to 12:40 with three rides gives 800000 ms each. Any remainder falls to the last ride,
    // which ends at endTime itself.
    const qint64 rideMSecs = startTime.msecsTo(endTime) / rides;
    QList<Leg> legs;
    for (int index = 0; index < rides; ++index) {
        // A walk goes before each ride but the first. It lasts 0 s, so the next ride boards at the
        // moment the previous one alights.
        if (index > 0)
            legs.append(TransferLeg{u"walk"_s, 0.0, std::nullopt, std::nullopt});
        const bool last = index == rides - 1;
        const QDateTime alights = last ? endTime : startTime.addMSecs(rideMSecs * (index + 1));
        // Only the last alighting and the first boarding can get an estimate; the stops in between
        // stay on the timetable.
        const std::optional<QDateTime> estimate = last && lastAlightEstimate ? std::optional(at(*lastAlightEstimate))
                                                                             : std::nullopt;
        const std::optional<QDateTime> boards = index == 0 && firstBoardEstimate ? std::optional(at(*firstBoardEstimate))
                                                                                 : std::nullopt;
        legs.append(TimedLeg{call(startTime.addMSecs(rideMSecs * index), boards), call(alights, estimate),
            ServiceInfo{u"IR 15"_s, u"rail"_s, std::nullopt, std::nullopt, false, false}});
    }
    // Start and end remain the timetabled times even when estimates were given, and the number of
    // changes is one less than the rides.
    return Trip{id, startTime, endTime, rides - 1, legs, {}};
}

// Puts the reason into text so that a table cell can hold it and a failed comparison prints it.
// Whatever is not FewerChanges is reported as arrivesEarlier, so a further kind of reason would
// need its own branch.
QString describe(const std::optional<TripChoice::Reason> &reason)
{
    if (!reason)
        return u"none"_s;
    if (const auto *fewer = std::get_if<TripChoice::Reason::FewerChanges>(&reason->value()))
        return u"fewerChanges %1"_s.arg(fewer->saved);
    return u"arrivesEarlier"_s;
}

} // namespace

class TripChoiceTests : public QObject {
    Q_OBJECT

private slots:
    void pick_data()
    {
        QTest::addColumn<QList<Trip>>("trips");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("soonest");
        QTest::addColumn<QString>("reason");

        // Trip a arrives first at 12:40 after 2400 s, trip b arrives 120 s later with one change
        // less. At 8 percent the limit is 192 s (12:43:12), at 5 percent exactly 120 s, which
        // still admits b, and at 0 percent a stays.
        const QList<Trip> example{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2),
            journey(u"b"_s, u"12:05:00"_s, u"12:42:00"_s, 1)};
        const QDateTime beforeNoon = at(u"11:58:00"_s);
        QTest::newRow("fewer changes within 8 %") << example << beforeNoon << 8 << 1 << 0 << u"fewerChanges 1"_s;
        QTest::newRow("deadline is inclusive") << example << beforeNoon << 5 << 1 << 0 << u"fewerChanges 1"_s;
        QTest::newRow("no tolerance") << example << beforeNoon << 0 << 0 << 0 << u"none"_s;
        // Both trips are gone by 13:30, so the whole list is considered again and the answer is
        // the same as before noon.
        QTest::newRow("all departed long ago") << example << at(u"13:30:00"_s) << 8 << 1 << 0 << u"fewerChanges 1"_s;

        QTest::newRow("single trip in the past")
            << QList<Trip>{journey(u"x"_s, u"09:00:00"_s, u"09:30:00"_s, 3)} << beforeNoon << 100 << 0 << 0 << u"none"_s;

        // The departed trip would win on arrival and on changes. Index 1 in both columns shows
        // that it is removed before either trip is looked for.
        QTest::newRow("departed trip is not even the soonest")
            << QList<Trip>{journey(u"gone"_s, u"11:00:00"_s, u"11:30:00"_s, 1),
                   journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2)}
            << beforeNoon << 100 << 1 << 1 << u"none"_s;

        // Trip a left at 11:57:00. At 11:58:00 the 60 s are just used up and it still counts; one
        // millisecond later it is dropped, which makes b both the soonest and the chosen trip,
        // without a reason.
        const QList<Trip> justLeft{journey(u"a"_s, u"11:57:00"_s, u"12:40:00"_s, 2),
            journey(u"b"_s, u"12:05:00"_s, u"12:42:00"_s, 1)};
        QTest::newRow("left exactly 60 s ago") << justLeft << beforeNoon << 8 << 1 << 0 << u"fewerChanges 1"_s;
        QTest::newRow("left 60.001 s ago") << justLeft << at(u"11:58:00.001"_s) << 8 << 1 << 1 << u"none"_s;

        // Both start at 12:00, so the smaller id decides and a is the soonest, though it comes
        // second in the list. Trip b is chosen for its arrival at 12:30.
        QTest::newRow("soonest by id on equal start")
            << QList<Trip>{journey(u"b"_s, u"12:00:00"_s, u"12:30:00"_s, 1),
                   journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 0 << 1 << u"arrivesEarlier"_s;
        QTest::newRow("earliest arrival by id on equal times")
            << QList<Trip>{journey(u"b"_s, u"12:00:00"_s, u"12:40:00"_s, 1),
                   journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 1 << 1 << u"none"_s;
        // The start is compared before the id: y wins with its earlier start although x has the
        // smaller id and comes first in the list.
        QTest::newRow("earliest arrival by start on equal arrival")
            << QList<Trip>{journey(u"x"_s, u"12:05:00"_s, u"12:40:00"_s, 1),
                   journey(u"y"_s, u"12:00:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 1 << 1 << u"none"_s;
        QTest::newRow("complete tie keeps the first")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1),
                   journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 0 << 0 << u"none"_s;
        // In UTF-16 the first id begins with the surrogate D83D, which is below FF21, so plain
        // QString ordering would put it first. By scalar value FF21 is below 1F686, which makes
        // the second trip the soonest.
        QTest::newRow("ids ordered by scalar value")
            << QList<Trip>{journey(u"\U0001F686"_s, u"12:00:00"_s, u"12:30:00"_s, 1),
                   journey(u"\uFF21"_s, u"12:00:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 0 << 1 << u"arrivesEarlier"_s;

        // The estimate moves the departure of a to 12:10, behind b at 12:05, but the soonest trip
        // is found by the timetabled start.
        QTest::newRow("soonest by timetabled start, not by the late real departure")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1, std::nullopt, u"12:10:00"_s),
                   journey(u"b"_s, u"12:05:00"_s, u"12:45:00"_s, 1)}
            << beforeNoon << 8 << 0 << 0 << u"none"_s;
        // Trip s starts earlier and so leads on equal arrival, then c replaces it with one change
        // less. The reason has to be the saved change, as c does not arrive any earlier.
        QTest::newRow("equal arrival is not an earlier one")
            << QList<Trip>{journey(u"s"_s, u"12:00:00"_s, u"12:40:00"_s, 2),
                   journey(u"c"_s, u"12:05:00"_s, u"12:40:00"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"fewerChanges 1"_s;
        QTest::newRow("later start, earlier arrival")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 1),
                   journey(u"b"_s, u"12:05:00"_s, u"12:35:00"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"arrivesEarlier"_s;
        // The estimate puts a at 12:45, so b at 12:44 becomes the earliest arrival. It also has
        // one change less, yet the earlier arrival is the reason given.
        QTest::newRow("late last alighting moves the earliest arrival")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2, u"12:45:00"_s),
                   journey(u"b"_s, u"12:05:00"_s, u"12:44:00"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"arrivesEarlier"_s;
        // At 100 percent b is far within the limit, but being allowed is not enough: only a lower
        // number of changes can displace the earliest arrival.
        QTest::newRow("same changes never displace the earliest arrival")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2),
                   journey(u"b"_s, u"12:01:00"_s, u"12:40:01"_s, 2)}
            << beforeNoon << 100 << 0 << 0 << u"none"_s;
        // Both alternatives arrive before 12:43:12. The one with no change is taken over the
        // earlier one with a single change, and it saves 2 against the soonest.
        QTest::newRow("fewest changes beat the earlier alternative")
            << QList<Trip>{journey(u"e"_s, u"12:00:00"_s, u"12:40:00"_s, 3),
                   journey(u"one"_s, u"12:02:00"_s, u"12:41:00"_s, 2),
                   journey(u"none"_s, u"12:03:00"_s, u"12:43:00"_s, 1)}
            << beforeNoon << 8 << 2 << 0 << u"fewerChanges 2"_s;
        QTest::newRow("equal alternatives go to the earlier arrival")
            << QList<Trip>{journey(u"e"_s, u"12:00:00"_s, u"12:40:00"_s, 3),
                   journey(u"late"_s, u"12:02:00"_s, u"12:43:00"_s, 1),
                   journey(u"early"_s, u"12:03:00"_s, u"12:42:00"_s, 1)}
            << beforeNoon << 8 << 2 << 0 << u"fewerChanges 2"_s;
        // The reason depends on the ids, not on the positions: the chosen trip saves a change, but
        // it shares its id with the soonest and so counts as the same trip.
        QTest::newRow("same id as the soonest gives no reason")
            << QList<Trip>{journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2),
                   journey(u"a"_s, u"12:05:00"_s, u"12:42:00"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"none"_s;
        // One id holds a single code point for the accented letter, the other a plain e followed
        // by a combining accent. QString's own == would call them different; here they have to
        // count as one id.
        QTest::newRow("canonically equal ids give no reason")
            << QList<Trip>{journey(u"caf\u00E9"_s, u"12:00:00"_s, u"12:40:00"_s, 2),
                   journey(u"cafe\u0301"_s, u"12:05:00"_s, u"12:42:00"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"none"_s;

        // The earliest arrival runs 60 s late: the deadline is its arrival plus 8 % of its timetabled 2400 s.
        const Trip lateEarliest = journey(u"e"_s, u"12:00:00"_s, u"12:40:00"_s, 2, u"12:41:00"_s);
        // The limit is 12:41:00 + 192 s = 12:44:12, met exactly. Counting from the timetabled
        // arrival would give 12:43:12 and turn this trip down.
        QTest::newRow("deadline from arrival and scheduled duration")
            << QList<Trip>{lateEarliest, journey(u"f"_s, u"12:10:00"_s, u"12:44:12"_s, 1)}
            << beforeNoon << 8 << 1 << 0 << u"fewerChanges 1"_s;
        // One millisecond too late. A limit based on the delayed duration of 2460 s would be 196.8
        // s and would wrongly let this trip in.
        QTest::newRow("just after the deadline")
            << QList<Trip>{lateEarliest, journey(u"f"_s, u"12:10:00"_s, u"12:44:12.001"_s, 1)}
            << beforeNoon << 8 << 0 << 0 << u"none"_s;
    }

    void pick()
    {
        QFETCH(QList<Trip>, trips);
        QFETCH(QDateTime, now);
        QFETCH(int, percent);
        QFETCH(int, chosen);
        QFETCH(int, soonest);
        QFETCH(QString, reason);

        const auto selection = TripChoice::pick(trips, now, TripPreferences::fromPercent(percent));

        // QVERIFY leaves the function when it fails, so the lines below never read an empty
        // selection.
        QVERIFY(selection);
        QCOMPARE(selection->trip, trips.at(chosen));
        QCOMPARE(selection->soonest, trips.at(soonest));
        QCOMPARE(describe(selection->reason), reason);
    }

    void emptyListGivesNoSelection()
    {
        QVERIFY(!TripChoice::pick({}, at(u"12:00:00"_s), TripPreferences::fromPercent(8)));
    }

    void selectionEquality()
    {
        const Trip first = journey(u"a"_s, u"12:00:00"_s, u"12:40:00"_s, 2);
        const Trip second = journey(u"b"_s, u"12:05:00"_s, u"12:42:00"_s, 1);

        // Leaving out the reason is the same as giving nullopt. The extra parentheses keep the
        // commas inside the braces from being read as separate macro arguments.
        QVERIFY((TripChoice::Selection{first, first} == TripChoice::Selection{first, first, std::nullopt}));
        QVERIFY(!(TripChoice::Selection{second, first, TripChoice::Reason::fewerChanges(1)}
            == TripChoice::Selection{second, first, TripChoice::Reason::fewerChanges(2)}));
        QVERIFY(!(TripChoice::Selection{second, first, TripChoice::Reason::arrivesEarlier()}
            == TripChoice::Selection{second, first}));
    }

    // The percentage becomes a fraction held between 0 and 1: 8 gives 0.08, while 150 ends at 1.0
    // and -5 at 0.0.
    void preferencesFromPercent_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("penalty");

        QTest::newRow("8") << 8 << 0.08;
        QTest::newRow("0") << 0 << 0.0;
        QTest::newRow("100") << 100 << 1.0;
        QTest::newRow("150 clamps") << 150 << 1.0;
        QTest::newRow("-5 clamps") << -5 << 0.0;
    }

    void preferencesFromPercent()
    {
        QFETCH(int, percent);
        QFETCH(double, penalty);

        QVERIFY(TripPreferences::fromPercent(percent) == TripPreferences{penalty});
    }
};

QTEST_GUILESS_MAIN(TripChoiceTests)
#include "TripChoiceTests.moc"
