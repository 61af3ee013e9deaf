/*
 * Tests the trip model from its parts upwards: stop calls with their delay and quay, line names,
 * legs, whole trips, and the disruption reasons with their texts. The helpers combine stops, rides
 * and walks into trips that are timetabled from 12:00 to 12:40. Two ways of treating lateness run
 * through the tables: delay in minutes and disruption level use whole minutes, while arrival and
 * the check for upcoming trips use exact times. A trip takes its delay and departure from the
 * first boarding and its arrival from the last alighting, so lateness in between has no effect on
 * these.
 */
#include "DovrelCore/DisruptionLevel.h"
#include "DovrelCore/DisruptionReason.h"
#include "DovrelCore/Leg.h"
#include "DovrelCore/ServiceInfo.h"
#include "DovrelCore/StopCall.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/Trip.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// A time on one fixed day in UTC. ISODateWithMs is needed for values such as 12:01:00.001, which
// lie just past a limit.
QDateTime at(const QString &time)
{
    return QDateTime::fromString(u"2026-08-09T"_s + time + u"Z"_s, Qt::ISODateWithMs);
}

// The arguments are ordered by how often the tests need them, times before quays, whereas StopCall
// takes the quays first. Planned and estimated values have the same type, so swapping them would
// compile unnoticed.
StopCall call(const QString &name, const QDateTime &timetabled, std::optional<QDateTime> estimated = std::nullopt,
    std::optional<QString> planned = std::nullopt, std::optional<QString> estimatedQuay = std::nullopt)
{
    return StopCall{u"ch:1:sloid:"_s + name, name, planned, estimatedQuay, timetabled, estimated};
}

// The two flags are easy to mix up: service(line, true) is a cancelled ride, service(line, false,
// true) an unplanned one.
ServiceInfo service(const QString &line, bool cancelled = false, bool unplanned = false)
{
    return ServiceInfo{line, u"rail"_s, u"Zürich HB"_s, u"IR"_s, cancelled, unplanned};
}

TimedLeg ride(const StopCall &board, const StopCall &alight, const ServiceInfo &info = service(u"IR 36"_s))
{
    return TimedLeg{board, alight, info};
}

TransferLeg walk(double seconds = 120)
{
    return TransferLeg{u"walk"_s, seconds, u"Bern"_s, u"Bern, Bahnhof"_s};
}

// Start, end and the transfer count are fixed whatever the legs say. Tests use this to see which
// results come from the legs and which from the trip's own fields.
Trip trip(const QList<Leg> &legs, const QList<QString> &alerts = {})
{
    return Trip{u"trip-1"_s, at(u"12:00:00"_s), at(u"12:40:00"_s), 0, legs, alerts};
}

// A ride 12:00 -> 12:40 whose boarding and alighting run the given seconds late.
Trip singleRide(std::optional<double> boardLate, std::optional<double> alightLate = std::nullopt)
{
    // No value means no estimate at all, which is not the same as 0, an estimate equal to the
    // timetable. Negative seconds give an early time, and 0.25 becomes 250 ms.
    const auto late = [](const QDateTime &time, std::optional<double> seconds) -> std::optional<QDateTime> {
        if (!seconds)
            return std::nullopt;
        return time.addMSecs(qint64(*seconds * 1000));
    };
    const QDateTime departs = at(u"12:00:00"_s);
    const QDateTime arrives = at(u"12:40:00"_s);
    return trip({ride(call(u"Bern"_s, departs, late(departs, boardLate)),
        call(u"Zürich HB"_s, arrives, late(arrives, alightLate)))});
}

} // namespace

class TripTests : public QObject {
    Q_OBJECT

private slots:
    // The delay counts full minutes and cuts off the rest: 59.999 s gives 0, 60 s gives 1 and 119
    // s still 1. Running early gives 0, never a negative delay.
    void stopCallDelay_data()
    {
        QTest::addColumn<double>("lateSeconds");
        QTest::addColumn<bool>("hasEstimate");
        QTest::addColumn<qint64>("minutes");

        QTest::newRow("no estimate") << 0.0 << false << qint64(0);
        QTest::newRow("on time") << 0.0 << true << qint64(0);
        QTest::newRow("59 s late") << 59.0 << true << qint64(0);
        QTest::newRow("59.999 s late") << 59.999 << true << qint64(0);
        QTest::newRow("60 s late") << 60.0 << true << qint64(1);
        QTest::newRow("119 s late") << 119.0 << true << qint64(1);
        QTest::newRow("120 s late") << 120.0 << true << qint64(2);
        QTest::newRow("five minutes early") << -300.0 << true << qint64(0);
        QTest::newRow("30 s early") << -30.0 << true << qint64(0);
    }

    void stopCallDelay()
    {
        QFETCH(double, lateSeconds);
        QFETCH(bool, hasEstimate);
        QFETCH(qint64, minutes);

        const QDateTime timetabled = at(u"12:00:00"_s);
        const std::optional<QDateTime> estimated = hasEstimate
            ? std::optional(timetabled.addMSecs(qint64(lateSeconds * 1000)))
            : std::nullopt;
        const StopCall stop = call(u"Bern"_s, timetabled, estimated);

        QCOMPARE(stop.delayMinutes(), minutes);
        QCOMPARE(stop.isDelayed(), minutes > 0);
        // The displayed time stays the timetabled one even for a late stop, while the effective
        // time follows the estimate, also when it is earlier.
        QCOMPARE(stop.displayTime(), timetabled);
        QCOMPARE(stop.effectiveTime(), estimated.value_or(timetabled));
    }

    // The estimated quay is used if there is one, otherwise the planned one. A change is reported
    // only when both are known and differ; a quay known from one source alone is not a change.
    void stopCallQuay_data()
    {
        QTest::addColumn<std::optional<QString>>("planned");
        QTest::addColumn<std::optional<QString>>("estimated");
        QTest::addColumn<std::optional<QString>>("quay");
        QTest::addColumn<bool>("changed");

        // QTest checks the type of a cell against its column, so an empty cell has to be an
        // optional of QString and not a bare nullopt.
        const std::optional<QString> none;
        QTest::newRow("same track") << std::optional(u"7"_s) << std::optional(u"7"_s) << std::optional(u"7"_s) << false;
        QTest::newRow("only estimated") << none << std::optional(u"8"_s) << std::optional(u"8"_s) << false;
        QTest::newRow("only planned") << std::optional(u"7"_s) << none << std::optional(u"7"_s) << false;
        QTest::newRow("neither") << none << none << none << false;
        // Quays are compared as text, so an added sector counts as a change even though the track
        // number is the same.
        QTest::newRow("sector added") << std::optional(u"7"_s) << std::optional(u"7A"_s) << std::optional(u"7A"_s) << true;
        QTest::newRow("other track") << std::optional(u"7"_s) << std::optional(u"12"_s) << std::optional(u"12"_s) << true;
    }

    void stopCallQuay()
    {
        QFETCH(std::optional<QString>, planned);
        QFETCH(std::optional<QString>, estimated);
        QFETCH(std::optional<QString>, quay);
        QFETCH(bool, changed);

        const StopCall stop = call(u"Bern"_s, at(u"12:00:00"_s), std::nullopt, planned, estimated);
        QCOMPARE(stop.quay(), quay);
        QCOMPARE(stop.quayChanged(), changed);
    }

    // A letter for the mode is put in front only if the name begins with a number: T for tram, B
    // for bus and coach, M for metro. The mode is matched regardless of case. Other modes, empty
    // names and names that start with a letter stay as they are.
    void displayLineName_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");

        QTest::newRow("tram") << u"11"_s << u"tram"_s << u"T11"_s;
        QTest::newRow("mode in capitals") << u"11"_s << u"Tram"_s << u"T11"_s;
        QTest::newRow("bus") << u"31"_s << u"bus"_s << u"B31"_s;
        QTest::newRow("coach") << u"7"_s << u"coach"_s << u"B7"_s;
        QTest::newRow("metro") << u"2"_s << u"METRO"_s << u"M2"_s;
        QTest::newRow("rail keeps the number") << u"4"_s << u"rail"_s << u"4"_s;
        QTest::newRow("unknown mode") << u"4"_s << u"unknown"_s << u"4"_s;
        QTest::newRow("empty name") << u""_s << u"bus"_s << u""_s;
        QTest::newRow("letters first") << u"IC 5"_s << u"bus"_s << u"IC 5"_s;
        QTest::newRow("S-Bahn") << u"S2"_s << u"tram"_s << u"S2"_s;
        QTest::newRow("number after letter") << u"N11"_s << u"bus"_s << u"N11"_s;
        // Digits of other scripts count too, so a test for 0 to 9 alone would fail here.
        QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s << u"bus"_s << u"B\u0661\u0662"_s;
        // This character is numeric but not a decimal digit. QChar::isDigit() would reject it, so
        // the wider notion of a number is needed.
        QTest::newRow("vulgar fraction") << u"\u00BD"_s << u"tram"_s << u"T\u00BD"_s;
        // This digit takes two UTF-16 units. The check has to read the whole code point, because
        // the leading surrogate alone is not a number.
        QTest::newRow("digit outside the BMP") << u"\U0001D7CF"_s << u"metro"_s << u"M\U0001D7CF"_s;
        // The counterpart to the row above: also a surrogate pair, but a letter, so nothing is put
        // in front.
        QTest::newRow("letter outside the BMP") << u"\U0001D400"_s << u"metro"_s << u"\U0001D400"_s;
    }

    void displayLineName()
    {
        QFETCH(QString, published);
        QFETCH(QString, mode);
        QFETCH(QString, shown);

        QCOMPARE(ServiceInfo::displayLineName(published, mode), shown);
    }

    // With no ride to be late or cancelled, the alerts alone decide the level.
    void tripWithoutRides_data()
    {
        QTest::addColumn<QList<QString>>("alerts");
        QTest::addColumn<DisruptionLevel>("level");

        QTest::newRow("no alerts") << QList<QString>{} << DisruptionLevel::none;
        QTest::newRow("with an alert") << QList<QString>{u"Bauarbeiten"_s} << DisruptionLevel::disrupted;
    }

    // A trip made of walks has no departure and no line, which come back empty, while delay and
    // vehicle changes are 0 and the arrival is the trip's end time.
    void tripWithoutRides()
    {
        QFETCH(QList<QString>, alerts);
        QFETCH(DisruptionLevel, level);

        const Trip walking = trip({walk(), walk(300)}, alerts);

        QVERIFY(walking.timedLegs().isEmpty());
        QVERIFY(!walking.firstTimedLeg());
        QVERIFY(!walking.departure());
        QVERIFY(!walking.lineName());
        QCOMPARE(walking.delayMinutes(), qint64(0));
        QCOMPARE(walking.arrival(), walking.endTime);
        QCOMPARE(walking.vehicleChanges(), 0);
        QCOMPARE(walking.disruption(), level);
        // Without a boarding the trip's start stands in for the departure, so it remains upcoming
        // up to and including 12:00 plus 60 s.
        QVERIFY(walking.isUpcoming(at(u"12:01:00"_s)));
        QVERIFY(!walking.isUpcoming(at(u"12:01:01"_s)));
    }

    void ridesAndTransfers()
    {
        const TimedLeg first = ride(call(u"Bern"_s, at(u"12:00:00"_s), at(u"12:02:00"_s)),
            call(u"Olten"_s, at(u"12:25:00"_s)), service(u"IC 1"_s));
        const TimedLeg second = ride(call(u"Olten"_s, at(u"12:31:00"_s)), call(u"Aarau"_s, at(u"12:40:00"_s)),
            service(u"S23"_s));
        const TimedLeg third = ride(call(u"Aarau"_s, at(u"12:45:00"_s)), call(u"Baden"_s, at(u"13:00:00"_s)),
            service(u"B7"_s));
        Trip journey = trip({walk(), first, walk(), second, walk(), third});
        // Set to a number that does not fit the three rides, to show that vehicleChanges() counts
        // the rides and ignores this field: 3 - 1 = 2.
        journey.transfers = 5;

        QCOMPARE(journey.timedLegs(), (QList<TimedLeg>{first, second, third}));
        QCOMPARE(journey.firstTimedLeg(), first);
        QCOMPARE(journey.departure(), first.board);
        QCOMPARE(journey.lineName(), u"IC 1"_s);
        // Taken from the first boarding, 12:02 against 12:00.
        QCOMPARE(journey.delayMinutes(), qint64(2));
        QCOMPARE(journey.vehicleChanges(), 2);
        QCOMPARE(trip({first}).vehicleChanges(), 0);
        // Comes from the trip's own start and end, 12:00 to 12:40, although the last ride here
        // alights at 13:00.
        QCOMPARE(journey.scheduledDuration(), 2400.0);
    }

    void arrival_data()
    {
        QTest::addColumn<Trip>("journey");
        QTest::addColumn<QDateTime>("arrival");

        QTest::newRow("no estimate") << singleRide(std::nullopt) << at(u"12:40:00"_s);
        // The delay is added to the second. Using the whole minutes of delayMinutes() would give
        // 12:42:00.
        QTest::newRow("150 s late, not cut to minutes") << singleRide(std::nullopt, 150) << at(u"12:42:30"_s);
        QTest::newRow("fraction of a second") << singleRide(std::nullopt, 0.25) << at(u"12:40:00.250"_s);
        // An early estimate does not pull the arrival forward; the timetabled end is the lower
        // limit.
        QTest::newRow("early never earlier") << singleRide(std::nullopt, -120) << at(u"12:40:00"_s);
        // A late boarding does not carry over to the arrival as long as the alighting has no
        // estimate of its own.
        QTest::newRow("boarding delay alone") << singleRide(600) << at(u"12:40:00"_s);

        // The first ride alights at 12:30, after the second is due to board at 12:25. The arrival
        // still ignores this, since only the last ride's alighting is read.
        const TimedLeg lateFirst = ride(call(u"Bern"_s, at(u"12:00:00"_s)),
            call(u"Olten"_s, at(u"12:20:00"_s), at(u"12:30:00"_s)));
        const TimedLeg onTimeLast = ride(call(u"Olten"_s, at(u"12:25:00"_s)), call(u"Aarau"_s, at(u"12:40:00"_s)));
        QTest::newRow("only the last alighting counts") << trip({lateFirst, walk(), onTimeLast}) << at(u"12:40:00"_s);

        // The walk after the ride ends the trip at 12:40; the ride itself alights at 12:30.
        const TimedLeg lateRide = ride(call(u"Bern"_s, at(u"12:00:00"_s)),
            call(u"Olten"_s, at(u"12:30:00"_s), at(u"12:32:30"_s)));
        // The ride alights 150 s late, and that lag is added to the trip's end: 12:40:00 becomes
        // 12:42:30. The estimate of 12:32:30 itself would leave out the walk.
        QTest::newRow("delay added to the end time") << trip({lateRide, walk(600)}) << at(u"12:42:30"_s);
    }

    void arrival()
    {
        QFETCH(Trip, journey);
        QFETCH(QDateTime, arrival);

        QCOMPARE(journey.arrival(), arrival);
        // Holds for each row because lateness moves the arrival but not the scheduled duration of
        // 40 * 60 s.
        QCOMPARE(journey.scheduledDuration(), 2400.0);
    }

    // Alerts and cancelled or unplanned rides make a trip disrupted. Failing that, a first
    // boarding at least one full minute late makes it delayed; lateness further along does not
    // count.
    void disruptionLevel_data()
    {
        QTest::addColumn<Trip>("journey");
        QTest::addColumn<DisruptionLevel>("level");

        QTest::newRow("on time") << singleRide(0) << DisruptionLevel::none;
        QTest::newRow("boarding 59 s late") << singleRide(59) << DisruptionLevel::none;
        QTest::newRow("boarding 60 s late") << singleRide(60) << DisruptionLevel::delayed;
        // Ten minutes late at the end, yet the level is none, because only the boarding is looked
        // at.
        QTest::newRow("only the arrival late") << singleRide(0, 600) << DisruptionLevel::none;

        Trip alerted = singleRide(600);
        alerted.alerts = {u"Bauarbeiten"_s};
        QTest::newRow("alert beats delay") << alerted << DisruptionLevel::disrupted;

        const TimedLeg onTime = ride(call(u"Bern"_s, at(u"12:00:00"_s)), call(u"Olten"_s, at(u"12:20:00"_s)));
        const TimedLeg laterLate = ride(call(u"Olten"_s, at(u"12:25:00"_s), at(u"12:35:00"_s)),
            call(u"Aarau"_s, at(u"12:40:00"_s)));
        const TimedLeg cancelled = ride(call(u"Olten"_s, at(u"12:25:00"_s)), call(u"Aarau"_s, at(u"12:40:00"_s)),
            service(u"S23"_s, true));
        const TimedLeg unplanned = ride(call(u"Olten"_s, at(u"12:25:00"_s)), call(u"Aarau"_s, at(u"12:40:00"_s)),
            service(u"S23"_s, false, true));
        // The second ride boards ten minutes late, but the delay is read from the first boarding
        // alone.
        QTest::newRow("later boarding late") << trip({onTime, laterLate}) << DisruptionLevel::none;
        // Unlike lateness, a cancellation counts on a later ride as well.
        QTest::newRow("second ride cancelled") << trip({onTime, cancelled}) << DisruptionLevel::disrupted;
        QTest::newRow("second ride unplanned") << trip({onTime, unplanned}) << DisruptionLevel::disrupted;
    }

    void disruptionLevel()
    {
        QFETCH(Trip, journey);
        QFETCH(DisruptionLevel, level);

        QCOMPARE(journey.disruption(), level);
    }

    // Alerts come first in their given order, then the rides in turn. Within a ride the order is
    // cancelled, unplanned, boarding quay, alighting quay. The walk adds nothing, nor does the
    // alighting in Olten, where the quay stays 3.
    void disruptionReasonsInOrder()
    {
        const TimedLeg firstRide = ride(call(u"Bern"_s, at(u"12:00:00"_s), std::nullopt, u"7"_s, u"7A"_s),
            call(u"Olten"_s, at(u"12:20:00"_s), std::nullopt, u"3"_s, u"3"_s), service(u"IC 1"_s));
        const TimedLeg brokenRide = ride(call(u"Olten"_s, at(u"12:25:00"_s), std::nullopt, u"4"_s, u"9"_s),
            call(u"Aarau"_s, at(u"12:40:00"_s), std::nullopt, u"1"_s, u"2"_s), service(u"S23"_s, true, true));
        const Trip journey = trip({firstRide, walk(), brokenRide}, {u"Bauarbeiten"_s, u"Streik"_s});

        const QList<DisruptionReason> expected{
            DisruptionReason::advisory(u"Bauarbeiten"_s),
            DisruptionReason::advisory(u"Streik"_s),
            DisruptionReason::platformChange(u"Bern"_s, u"7"_s, u"7A"_s),
            DisruptionReason::cancelled(u"S23"_s),
            DisruptionReason::unplanned(u"S23"_s),
            DisruptionReason::platformChange(u"Olten"_s, u"4"_s, u"9"_s),
            DisruptionReason::platformChange(u"Aarau"_s, u"1"_s, u"2"_s),
        };
        QCOMPARE(journey.disruptionReasons(), expected);
    }

    // Equal alerts are not merged, so the number of reasons follows the number of alerts.
    void sameAlertTwiceGivesTwoReasons()
    {
        const Trip journey = trip({walk()}, {u"Streik"_s, u"Streik"_s});
        QCOMPARE(journey.disruptionReasons().size(), 2);
    }

    // A trip is upcoming until 60 s after its effective departure, the last moment included.
    void isUpcoming_data()
    {
        QTest::addColumn<Trip>("journey");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("upcoming");

        QTest::newRow("before departure") << singleRide(std::nullopt) << at(u"11:50:00"_s) << true;
        QTest::newRow("60 s after departure") << singleRide(std::nullopt) << at(u"12:01:00"_s) << true;
        QTest::newRow("60.001 s after departure") << singleRide(std::nullopt) << at(u"12:01:00.001"_s) << false;
        // Departure at 12:04 plus 60 s gives 12:05:00, which is still in time; the next row is one
        // millisecond past it.
        QTest::newRow("late departure still upcoming") << singleRide(240) << at(u"12:05:00"_s) << true;
        QTest::newRow("late departure gone") << singleRide(240) << at(u"12:05:00.001"_s) << false;
        // An early estimate counts as well: 11:59:30 plus 60 s ends at 12:00:30. A limit based on
        // the timetable would keep this trip until 12:01:00.
        QTest::newRow("early departure gone sooner") << singleRide(-30) << at(u"12:00:30.001"_s) << false;
    }

    void isUpcoming()
    {
        QFETCH(Trip, journey);
        QFETCH(QDateTime, now);
        QFETCH(bool, upcoming);

        QCOMPARE(journey.isUpcoming(now), upcoming);
    }

    // A leg holds either a ride or a walk, and asking for the other kind gives an empty result.
    void legCases()
    {
        const TimedLeg riding = ride(call(u"Bern"_s, at(u"12:00:00"_s)), call(u"Olten"_s, at(u"12:20:00"_s)));
        const Leg timed(riding);
        const Leg transfer(walk());

        QCOMPARE(timed.timed(), riding);
        QVERIFY(!timed.transfer());
        QVERIFY(!transfer.timed());
        QCOMPARE(transfer.transfer(), walk());
        QVERIFY(timed == Leg(riding));
        // Equality covers the content and not just the kind of leg: these walks differ by one
        // second, 120 against 121.
        QVERIFY(!(transfer == Leg(walk(121))));
    }

    // A change of platform is the one reason here that is not severe. An advisory shows the alert
    // text as it was given.
    void reasonText_data()
    {
        QTest::addColumn<DisruptionReason>("reason");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("severe");

        QTest::newRow("cancelled") << DisruptionReason::cancelled(u"IC 5"_s) << u"IC 5 is cancelled"_s << true;
        QTest::newRow("unplanned") << DisruptionReason::unplanned(u"T11"_s) << u"T11 is not running to plan"_s << true;
        QTest::newRow("platform change") << DisruptionReason::platformChange(u"Bern"_s, u"7"_s, u"7A"_s)
                                         << u"Bern: track 7 \u2192 7A"_s << false;
        QTest::newRow("advisory") << DisruptionReason::advisory(u"Bauarbeiten zwischen Bern und Thun"_s)
                                  << u"Bauarbeiten zwischen Bern und Thun"_s << true;
    }

    void reasonText()
    {
        QFETCH(DisruptionReason, reason);
        QFETCH(QString, english);
        QFETCH(bool, severe);

        QCOMPARE(reason.text(), english);
        QCOMPARE(reason.text(u"en"_s), english);
        // Italian text falls back to English, the same as when no language is passed.
        QCOMPARE(reason.text(u"it"_s), english);
        QCOMPARE(reason.isSevere(), severe);
    }

    void reasonTextFollowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << u"de"_s;
        QTest::newRow("French") << u"fr"_s;
    }

    // The expected texts are taken from Strings, so rewording a translation does not break this
    // test; what it checks is that the language is handed through.
    void reasonTextFollowsLanguage()
    {
        QFETCH(QString, language);

        QCOMPARE(DisruptionReason::cancelled(u"IC 5"_s).text(language), Strings::lineCancelled(u"IC 5"_s, language));
        QCOMPARE(DisruptionReason::unplanned(u"T11"_s).text(language), Strings::lineUnplanned(u"T11"_s, language));
        QCOMPARE(DisruptionReason::platformChange(u"Bern"_s, u"7"_s, u"8"_s).text(language),
            Strings::platformChange(u"Bern"_s, u"7"_s, u"8"_s, language));
        // Guards against a language that silently falls back to English, which the comparisons
        // with Strings would not notice.
        QVERIFY(DisruptionReason::cancelled(u"IC 5"_s).text(language) != DisruptionReason::cancelled(u"IC 5"_s).text());
        // Alert texts come with the trip and are not translated, so they are the same in either
        // language.
        QCOMPARE(DisruptionReason::advisory(u"Streik"_s).text(language), u"Streik"_s);
    }

    // Both the kind and the text count: the same line cancelled and unplanned are different
    // reasons.
    void reasonEquality()
    {
        QVERIFY(DisruptionReason::cancelled(u"S2"_s) == DisruptionReason::cancelled(u"S2"_s));
        QVERIFY(!(DisruptionReason::cancelled(u"S2"_s) == DisruptionReason::unplanned(u"S2"_s)));
        QVERIFY(!(DisruptionReason::cancelled(u"S2"_s) == DisruptionReason::cancelled(u"S3"_s)));
    }

    // Only 0 to 2 are levels. A number on either side gives an empty optional instead of an enum
    // value without a name.
    void levelFromRaw_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<std::optional<DisruptionLevel>>("level");

        QTest::newRow("-1") << -1 << std::optional<DisruptionLevel>();
        QTest::newRow("0") << 0 << std::optional(DisruptionLevel::none);
        QTest::newRow("1") << 1 << std::optional(DisruptionLevel::delayed);
        QTest::newRow("2") << 2 << std::optional(DisruptionLevel::disrupted);
        QTest::newRow("3") << 3 << std::optional<DisruptionLevel>();
    }

    void levelFromRaw()
    {
        QFETCH(int, raw);
        QFETCH(std::optional<DisruptionLevel>, level);

        QCOMPARE(disruptionLevelFromRaw(raw), level);
        // Levels can be compared by severity, so the order of the enum's values must be kept.
        QVERIFY(DisruptionLevel::none < DisruptionLevel::delayed);
        QVERIFY(DisruptionLevel::delayed < DisruptionLevel::disrupted);
    }
};

QTEST_GUILESS_MAIN(TripTests)
#include "TripTests.moc"
