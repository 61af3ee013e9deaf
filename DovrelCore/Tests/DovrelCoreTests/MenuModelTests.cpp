/*
 * These tests hand made-up trips and connections to MenuState::make and compare the title, card,
 * connection rows and notice that come back with exact values. Small helpers stack up the input:
 * stop calls go into rides, rides into trips, and build passes the trips on with fixed values for
 * what a test does not vary. The current time is an argument, fixed here at 11:50 Zurich time, so
 * no result depends on the clock of the machine. Tables in slots ending in _data feed the slot of
 * the same name once per row. The first tests cover the smaller value types on their own, before
 * whole menus are built from them.
 */
#include "DovrelCore/CardRow.h"
#include "DovrelCore/DelayFormat.h"
#include "DovrelCore/MenuBarDisplay.h"
#include "DovrelCore/MenuBarTitle.h"
#include "DovrelCore/MenuState.h"
#include "DovrelCore/SBBDeepLink.h"

#include <QTest>

// Qt Test stores table cells as QVariant, so each type used in a column, or as the element of a
// list column, is made known to the meta type system. The macro has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(DovrelCore::MenuBarTitle)
Q_DECLARE_METATYPE(DovrelCore::MenuBarDisplay)
Q_DECLARE_METATYPE(DovrelCore::StopCall)
Q_DECLARE_METATYPE(DovrelCore::Trip)
Q_DECLARE_METATYPE(DovrelCore::CardNote)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// Has to stay above the constants further down: now calls zurichTime while the program starts, and
// objects in one source file are initialised from top to bottom.
const QTimeZone zurich("Europe/Zurich");

// Instants are given as Zurich summer time (UTC+2) on one day.
QDateTime zurichTime(int hour, int minute, int second = 0)
{
    // The result is in UTC, so 12:04 is held as 10:04 UTC. A time text of 12:04 in a menu
    // therefore proves that the menu converted the instant to the zone it was given.
    return QDateTime(QDate(2026, 8, 9), QTime(hour, minute, second), zurich).toUTC();
}

// Every call has the same stop reference, so tests tell stops apart by name. Without an estimated
// time the call counts as on time. Planned and estimated quay are separate arguments because a
// difference between them is what marks a track change.
StopCall call(const QString &name, const QDateTime &timetabled, std::optional<QDateTime> estimated = std::nullopt,
              std::optional<QString> plannedQuay = std::nullopt, std::optional<QString> estimatedQuay = std::nullopt)
{
    return StopCall{u"ch:1:sloid:1"_s, name, std::move(plannedQuay), std::move(estimatedQuay), timetabled,
                    std::move(estimated)};
}

// The cancelled flag belongs to the service and so covers both ends of the ride: the boarding row
// and the alighting row of the card are then both marked.
Leg ride(const QString &line, StopCall board, StopCall alight, bool cancelled = false)
{
    return TimedLeg{std::move(board), std::move(alight),
                    ServiceInfo{line, u"rail"_s, std::nullopt, std::nullopt, cancelled, false}};
}

// A walk has neither a line nor stop calls. A trip made of walks alone therefore gives the title
// nothing to show, which the tests for the missing card and the missing note rely on.
Leg walk()
{
    return TransferLeg{u"walk"_s, 300.0, std::nullopt, std::nullopt};
}

// The number of transfers is passed in and not counted from the legs, so a test can give a number
// that differs from what the legs suggest and see which one the card uses.
Trip trip(const QString &id, const QDateTime &start, const QDateTime &end, QList<Leg> legs, int transfers = 0,
          QList<QString> alerts = {})
{
    return Trip{id, start, end, transfers, std::move(legs), std::move(alerts)};
}

// A direct ride from 12:04 to 12:30.
Trip directTrip(StopCall board)
{
    // Copied before board is moved into the ride. Read afterwards, the time would come from a
    // moved-from object.
    const auto start = board.timetabledTime;
    return trip(u"direct"_s, start, zurichTime(12, 30),
                {ride(u"S5"_s, std::move(board), call(u"Winterthur"_s, zurichTime(12, 30)))});
}

// A trip leaving at start with `rides` rides, the last arriving at end.
Trip tripWithRides(const QString &id, const QDateTime &start, const QDateTime &end, int rides)
{
    // Rides follow each other without a gap, ten minutes each, and the last one is stretched or
    // cut to reach end. From 11:58 to 12:40 with 3 rides the stops lie at 11:58, 12:08, 12:18 and
    // 12:40, with 2 transfers. At least one ride is needed: zero would give no legs and a transfer
    // count of -1.
    QList<Leg> legs;
    QDateTime at = start;
    for (int index = 0; index < rides; ++index) {
        const QDateTime next = index == rides - 1 ? end : at.addSecs(600);
        legs.append(ride(u"S%1"_s.arg(index + 1), call(u"Stop %1"_s.arg(index), at), call(u"Stop %1"_s.arg(index + 1), next)));
        at = next;
    }
    return trip(id, start, end, legs, rides - 1);
}

Connection connection(const QString &origin, const QString &destination)
{
    // The id is random while both station references are the same for each connection built here.
    // Two such connections differ in id and names, not in their stops' references.
    return Connection{QUuid::createUuid(), Station(u"ch:1:sloid:8503000"_s, origin),
                      Station(u"ch:1:sloid:8506000"_s, destination)};
}

// Built once and shared by the tests, because a second call with the same names would get another
// id and the comparisons of row ids and of whole rows would fail.
const Connection zurichWinterthur = connection(u"Zürich HB"_s, u"Winterthur"_s);
// Both names are too long for a menu row, which lets a test see how each side of the arrow is
// shortened.
const Connection wollishofenStGallen = connection(u"Zürich Wollishofen (Zürich)"_s, u"St. Gallen (St. Gallen)"_s);
// Lies before the departures used in the tests, the earliest of which is at 11:55, so no trip has
// already left.
const QDateTime now = zurichTime(11, 50);
// The weight put on changes when a trip is chosen. Tests that depend on it pass their own value.
const TripPreferences eightPercent{0.08};

// The defaults stand for English, an active first connection, no track in the title and Zurich
// time. No notice is passed and the data is not stale, so tests about those two call
// MenuState::make directly.
MenuState build(const QList<Trip> &trips, const QString &language = u"en"_s,
                const std::optional<Connection> &active = zurichWinterthur, bool showTrack = false,
                const QTimeZone &zone = zurich, const TripPreferences &preferences = eightPercent)
{
    return MenuState::make({zurichWinterthur, wollishofenStGallen}, active, trips, now, zone, language,
                           std::nullopt, false, showTrack, preferences);
}

} // namespace

class MenuModelTests : public QObject {
    Q_OBJECT

private slots:
    void delayLabel_data()
    {
        // The rows sit on both sides of the limits. Zero and early departures give no label, 60
        // minutes is still written out as +60, and 61 turns into >1h. Qt treats a null and an
        // empty QString as equal, so the expected QString() accepts either.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("label");
        QTest::newRow("negative") << qint64(-4) << QString();
        QTest::newRow("on time") << qint64(0) << QString();
        QTest::newRow("one minute") << qint64(1) << u"+1"_s;
        QTest::newRow("last shown in full") << qint64(60) << u"+60"_s;
        QTest::newRow("past the cap") << qint64(61) << u">1h"_s;
    }

    void delayLabel()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, label);
        QCOMPARE(DelayFormat::label(minutes), label);
    }

    void cancelledRowHasNoDelayLabel()
    {
        // The same row is asked twice. The delay of 7 minutes stays stored after the cancellation,
        // so it is the label that is suppressed and not the number.
        CardRow row{u"S5"_s, u"Bern"_s, std::nullopt, false, u"12:04"_s, 7, false};
        QCOMPARE(row.delayLabel(), u"+7"_s);
        row.cancelled = true;
        QCOMPARE(row.delayLabel(), QString());
    }

    void menuBarDisplayDerivedValues()
    {
        const MenuBarDisplay text{MenuBarDisplay::Text{u"S5 12:04"_s}};
        QCOMPARE(text.text(), u"S5 12:04"_s);
        QCOMPARE(text.symbolName(), std::nullopt);

        const MenuBarDisplay icon{MenuBarDisplay::Icon{u"tram.fill"_s}};
        // An icon has a text form too, its symbol name in square brackets, so a display can be
        // printed or compared as text whichever kind it holds.
        QCOMPARE(icon.text(), u"[tram.fill]"_s);
        QCOMPARE(icon.symbolName(), std::optional<QString>(u"tram.fill"_s));
        // The name is the same on both sides, but the kind counts as part of the value.
        QVERIFY(icon != MenuBarDisplay{MenuBarDisplay::Text{u"tram.fill"_s}});
    }

    void titleDisplay_data()
    {
        QTest::addColumn<MenuBarTitle>("title");
        QTest::addColumn<MenuBarDisplay>("display");
        const auto text = [](const QString &value) { return MenuBarDisplay{MenuBarDisplay::Text{value}}; };
        const MenuBarDisplay tram{MenuBarDisplay::Icon{u"tram.fill"_s}};

        // The parts come in a fixed order: warning sign, line, time, delay, track. The delay
        // follows the time without a blank, and the track stands in square brackets after one, as
        // in "IC 5 12:04+3 [7]".
        QTest::newRow("on time") << MenuBarTitle{u"S5"_s, u"12:04"_s, 0, DisruptionLevel::none, std::nullopt}
                                 << text(u"S5 12:04"_s);
        QTest::newRow("delayed has no prefix")
            << MenuBarTitle{u"S5"_s, u"12:04"_s, 3, DisruptionLevel::delayed, std::nullopt}
            << text(u"S5 12:04+3"_s);
        QTest::newRow("with track") << MenuBarTitle{u"IC 5"_s, u"12:04"_s, 3, DisruptionLevel::delayed, u"7"_s}
                                    << text(u"IC 5 12:04+3 [7]"_s);
        // The sign is for disruption, not for lateness. U+FE0E after it asks for the plain text
        // form of the character instead of the colour emoji. The 75 minutes lie past the cap and
        // become >1h.
        QTest::newRow("disrupted, over an hour late")
            << MenuBarTitle{u"S5"_s, u"12:04"_s, 75, DisruptionLevel::disrupted, std::nullopt}
            << text(u"\u26A0\uFE0E S5 12:04>1h"_s);
        QTest::newRow("no time") << MenuBarTitle{u"S5"_s, std::nullopt, 0, DisruptionLevel::none, std::nullopt}
                                 << tram;
        // Line and time are both needed for a text. If one is absent the icon replaces everything,
        // so the 4 minutes, the track and the warning sign of this title do not show.
        QTest::newRow("no line, disrupted")
            << MenuBarTitle{std::nullopt, u"12:04"_s, 4, DisruptionLevel::disrupted, u"7"_s} << tram;
        QTest::newRow("empty title") << MenuBarTitle{} << tram;
    }

    void titleDisplay()
    {
        QFETCH(MenuBarTitle, title);
        QFETCH(MenuBarDisplay, display);
        QCOMPARE(title.display(), display);
        // The title offers its text directly as well, and the two ways must agree, also for an
        // icon, where both give the bracketed name.
        QCOMPARE(title.text(), display.text());
    }

    void withoutConnectionsNothingIsBuilt_data()
    {
        QTest::addColumn<std::optional<QString>>("notice");
        QTest::addColumn<bool>("isStale");
        QTest::newRow("no notice") << std::optional<QString>() << false;
        QTest::newRow("notice and stale") << std::optional<QString>(u"The service is unavailable"_s) << true;
    }

    void withoutConnectionsNothingIsBuilt()
    {
        QFETCH(std::optional<QString>, notice);
        QFETCH(bool, isStale);
        // An active connection and a departing trip are passed although the list of connections is
        // empty. It is the empty list that decides: neither argument may bring a title or a card.
        const auto state = MenuState::make({}, zurichWinterthur, {tripWithRides(u"a"_s, now, zurichTime(12, 30), 1)},
                                           now, zurich, u"en"_s, notice, isStale, true, eightPercent);
        // Notice and stale flag come through unchanged, and isEmpty holds even when they are set.
        QCOMPARE(state, (MenuState{MenuBarTitle{}, std::nullopt, {}, notice, isStale}));
        QVERIFY(state.isEmpty());
        QCOMPARE(state.title.symbolName(), u"tram.fill"_s);
    }

    void withoutATimedTripTheNoticeTellsSo_data()
    {
        QTest::addColumn<QList<Trip>>("trips");
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("notice");
        QTest::addColumn<QString>("expectedNotice");

        // This trip has an alert but no ride. The alert must not turn into the notice, and the
        // trip must count as if there were none.
        const QList<Trip> onlyWalking{
            trip(u"walk"_s, zurichTime(12, 0), zurichTime(12, 20), {walk()}, 0, {u"Works"_s})};
        QTest::newRow("no trips") << QList<Trip>() << u"en"_s << std::optional<QString>()
                                  << u"No departures found"_s;
        QTest::newRow("only walking, German") << onlyWalking << u"de"_s << std::optional<QString>()
                                              << u"Keine Abfahrten gefunden"_s;
        QTest::newRow("no trips, French") << QList<Trip>() << u"fr"_s << std::optional<QString>()
                                          << u"Aucun départ trouvé"_s;
        // The built-in sentence is a fallback. A notice from the caller, such as an error, takes
        // its place and is not joined with it.
        QTest::newRow("a passed notice stands instead")
            << QList<Trip>() << u"en"_s << std::optional<QString>(u"Timetable error"_s) << u"Timetable error"_s;
    }

    void withoutATimedTripTheNoticeTellsSo()
    {
        QFETCH(QList<Trip>, trips);
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, notice);
        QFETCH(QString, expectedNotice);

        // Both connections are passed and both must still have a row, so the user can switch to
        // another one while the active one has no card.
        const auto state = MenuState::make({zurichWinterthur, wollishofenStGallen}, zurichWinterthur, trips, now,
                                           zurich, language, notice, true, true, eightPercent);
        QCOMPARE(state.title, MenuBarTitle{});
        QCOMPARE(state.card, std::nullopt);
        QCOMPARE(state.rows.size(), 2);
        QCOMPARE(state.notice, std::optional<QString>(expectedNotice));
        QVERIFY(state.isStale);
    }

    void buildsTheCardOfTheRecommendedTrip_data()
    {
        QTest::addColumn<QString>("language");
        // The first text comes from the trip's own alert and is the same in all three languages,
        // since it is shown as received. The other three are worded by the menu in the language
        // asked for.
        QTest::addColumn<QStringList>("noteTexts");
        QTest::newRow("en") << u"en"_s
                            << QStringList{u"Works at Stettbach"_s, u"S12 is cancelled"_s,
                                           u"Winterthur: track 4 → 5"_s, u"Arrives earlier than the 11:58"_s};
        QTest::newRow("de") << u"de"_s
                            << QStringList{u"Works at Stettbach"_s, u"S12 fällt aus"_s, u"Winterthur: Gleis 4 → 5"_s,
                                           u"Kommt früher an als die Verbindung um 11:58"_s};
        QTest::newRow("fr") << u"fr"_s
                            << QStringList{u"Works at Stettbach"_s, u"S12 est supprimé"_s,
                                           u"Winterthur : voie 4 → 5"_s, u"Arrive plus tôt que la liaison de 11:58"_s};
    }

    void buildsTheCardOfTheRecommendedTrip()
    {
        // Two trips compete: one leaves at 11:58 and arrives at 13:00, the other leaves at 12:04
        // and arrives at 12:40. The later departure wins, and its legs bring together a
        // cancellation, a walk, a late departure and a changed track.
        QFETCH(QString, language);
        QFETCH(QStringList, noteTexts);

        // Leaves first but arrives last.
        const Trip slow = tripWithRides(u"slow"_s, zurichTime(11, 58), zurichTime(13, 0), 1);
        // A cancelled ride, a walk and a ride whose arrival track changed; the service counts 3 transfers.
        const Trip recommended = trip(
            u"fast"_s, zurichTime(12, 4), zurichTime(12, 40),
            {ride(u"S12"_s, call(u"Zürich HB"_s, zurichTime(12, 4), zurichTime(12, 7, 30), u"33"_s),
                  call(u"Stettbach"_s, zurichTime(12, 10)), true),
             walk(),
             ride(u"IC 1"_s, call(u"Stettbach"_s, zurichTime(12, 15)),
                  call(u"Winterthur"_s, zurichTime(12, 40), std::nullopt, u"4"_s, u"5"_s))},
            3, {u"Works at Stettbach"_s});

        // The trips go in by departure, so the recommended one is second in the list and is not
        // picked for its place. Tracks are switched on to let the 33 reach the title.
        const auto state = build({slow, recommended}, language, zurichWinterthur, true);

        // The title describes the first ride even though it is cancelled. The estimate of 12:07:30
        // against 12:04 is three and a half minutes, cut to 3, and the time shown stays the
        // timetabled one.
        QCOMPARE(state.title, (MenuBarTitle{u"S12"_s, u"12:04"_s, 3, DisruptionLevel::disrupted, u"33"_s}));
        QVERIFY(state.card);
        // Each ride gives a row for boarding and one for alighting, and the walk between them
        // gives none. At Winterthur the estimated track 5 replaces the planned 4 and sets the
        // changed flag, while the 33 is planned with no estimate and leaves it unset.
        const QList<CardRow> rows{
            CardRow{u"S12"_s, u"Zürich HB"_s, u"33"_s, false, u"12:04"_s, 3, true},
            CardRow{u"S12"_s, u"Stettbach"_s, std::nullopt, false, u"12:10"_s, 0, true},
            CardRow{u"IC 1"_s, u"Stettbach"_s, std::nullopt, false, u"12:15"_s, 0, false},
            CardRow{u"IC 1"_s, u"Winterthur"_s, u"5"_s, true, u"12:40"_s, 0, false},
        };
        QCOMPARE(state.card->rows, rows);
        // The number is the one the service gave. Counting the two rides would have led to 1.
        QCOMPARE(state.card->transfers, 3);
        // The link opens the search at the timetabled 12:04, not at the estimated 12:07:30.
        QCOMPARE(state.card->sbbURL, SBBDeepLink::url(zurichWinterthur, zurichTime(12, 4), language));
        // The order is part of the result: alert, cancellation, track change, and last the reason
        // for the choice, with the emphasis falling from severe to info.
        const QList<CardNote> notes{{noteTexts[0], CardNote::Emphasis::severe},
                                    {noteTexts[1], CardNote::Emphasis::severe},
                                    {noteTexts[2], CardNote::Emphasis::warning},
                                    {noteTexts[3], CardNote::Emphasis::info}};
        QCOMPARE(state.card->notes, notes);

        // Rows keep the order of the connections, and their links search from now instead of from
        // a departure. Each side of the arrow is shortened by itself: the first keeps 15
        // characters before the ellipsis, the second 14, ending before the full stop.
        const QList<ConnectionRow> connectionRows{
            ConnectionRow{zurichWinterthur.id, u"Zürich HB → Winterthur"_s, true,
                          SBBDeepLink::url(zurichWinterthur, now, language)},
            ConnectionRow{wollishofenStGallen.id, u"Zürich Wollisho… → St. Gallen (St…"_s, false,
                          SBBDeepLink::url(wollishofenStGallen, now, language)},
        };
        QCOMPARE(state.rows, connectionRows);
        QCOMPARE(state.notice, std::nullopt);
        QVERIFY(!state.isStale);
    }

    void titleFollowsTheDeparture_data()
    {
        QTest::addColumn<StopCall>("board");
        QTest::addColumn<bool>("showTrack");
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<QString>("display");
        QTest::addColumn<qint64>("delayMinutes");

        const auto departure = zurichTime(12, 4);
        // Delays are cut to whole minutes: 210 seconds give 3, and in the next row 59 seconds give
        // 0, which also keeps the title free of a delay label.
        QTest::newRow("three and a half minutes late")
            << call(u"Zürich HB"_s, departure, zurichTime(12, 7, 30)) << false << zurich << u"S5 12:04+3"_s
            << qint64(3);
        QTest::newRow("59 seconds late is on time")
            << call(u"Zürich HB"_s, departure, zurichTime(12, 4, 59)) << false << zurich << u"S5 12:04"_s
            << qint64(0);
        // Planned track 7 and estimated track 8 are both known, and the estimate wins. The next
        // row has the same call with tracks switched off, where the title leaves the number out.
        QTest::newRow("estimated track shown")
            << call(u"Zürich HB"_s, departure, std::nullopt, u"7"_s, u"8"_s) << true << zurich
            << u"S5 12:04 [8]"_s << qint64(0);
        QTest::newRow("track not shown")
            << call(u"Zürich HB"_s, departure, std::nullopt, u"7"_s, u"8"_s) << false << zurich << u"S5 12:04"_s
            << qint64(0);
        // 22:30 UTC is 00:30 of the next day in Zurich. The two rows share this instant and differ
        // in the zone passed, so the time text cannot come from the zone of the machine or from
        // the date stored in the trip.
        const auto lateEvening = QDateTime(QDate(2026, 8, 9), QTime(22, 30), QTimeZone::utc());
        QTest::newRow("Zurich local time past midnight")
            << call(u"Zürich HB"_s, lateEvening) << false << zurich << u"S5 00:30"_s << qint64(0);
        QTest::newRow("the zone passed decides")
            << call(u"Zürich HB"_s, lateEvening) << false << QTimeZone::utc() << u"S5 22:30"_s << qint64(0);
    }

    void titleFollowsTheDeparture()
    {
        QFETCH(StopCall, board);
        QFETCH(bool, showTrack);
        QFETCH(QTimeZone, zone);
        QFETCH(QString, display);
        QFETCH(qint64, delayMinutes);

        const auto state = build({directTrip(board)}, u"en"_s, zurichWinterthur, showTrack, zone);
        QCOMPARE(state.title.text(), display);
        QCOMPARE(state.title.delayMinutes, delayMinutes);
        // One full minute is enough for the delayed level, so the 59 seconds stay at none.
        QCOMPARE(state.title.disruption, delayMinutes > 0 ? DisruptionLevel::delayed : DisruptionLevel::none);
        QVERIFY(state.card);
        // The card must show the same time as the title. Skipping the three characters of "S5 "
        // and taking five turns "S5 12:04+3" into "12:04", which works because the line name has
        // two letters and no warning sign stands in front.
        QCOMPARE(state.card->rows.first().time, display.mid(3, 5));
        // The card row has the track in each case, including those where the title hides it.
        QCOMPARE(state.card->rows.first().quay, board.quay());
    }

    void choiceNoteNamesTheFirstDeparture_data()
    {
        QTest::addColumn<QList<Trip>>("trips");
        QTest::addColumn<double>("penalty");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<CardNote>>("notes");

        // The direct trip arrives at 12:42, two minutes after the 12:40 of the trips it competes
        // with in four of the five rows. An earlier arrival cannot be its reason there, which
        // leaves the number of changes.
        const Trip direct = tripWithRides(u"b"_s, zurichTime(12, 5), zurichTime(12, 42), 1);
        const auto info = [](const QString &text) { return QList<CardNote>{{text, CardNote::Emphasis::info}}; };
        QTest::newRow("one change fewer")
            << QList<Trip>{tripWithRides(u"a"_s, zurichTime(11, 58), zurichTime(12, 40), 2), direct} << 0.08
            << u"en"_s << info(u"One change fewer than the 11:58"_s);
        // Three rides mean two changes, and from two on the sentence is written with a number. A
        // single change has its own wording.
        QTest::newRow("two changes fewer")
            << QList<Trip>{tripWithRides(u"a"_s, zurichTime(11, 58), zurichTime(12, 40), 3), direct} << 0.08
            << u"en"_s << info(u"2 changes fewer than the 11:58"_s);
        QTest::newRow("two changes fewer, German")
            << QList<Trip>{tripWithRides(u"a"_s, zurichTime(11, 58), zurichTime(12, 40), 3), direct} << 0.08
            << u"de"_s << info(u"2 Umstiege weniger als bei der Verbindung um 11:58"_s);
        // The same trips as in the first row. With a weight of zero the changes count for nothing,
        // and the note disappears.
        QTest::newRow("no reason without a penalty")
            << QList<Trip>{tripWithRides(u"a"_s, zurichTime(11, 58), zurichTime(12, 40), 2), direct} << 0.0
            << u"en"_s << QList<CardNote>();
        // The walking trip leaves first, at 11:55, but has no ride to name. The direct trip gets
        // no note although it arrives 18 minutes earlier.
        QTest::newRow("first departure only walks")
            << QList<Trip>{trip(u"a"_s, zurichTime(11, 55), zurichTime(13, 0), {walk()}), direct} << 0.08 << u"en"_s
            << QList<CardNote>();
    }

    void choiceNoteNamesTheFirstDeparture()
    {
        QFETCH(QList<Trip>, trips);
        QFETCH(double, penalty);
        QFETCH(QString, language);
        QFETCH(QList<CardNote>, notes);

        const auto state = build(trips, language, zurichWinterthur, false, zurich, TripPreferences{penalty});
        QVERIFY(state.card);
        // Comparing the whole list also catches an extra note beside the expected one.
        QCOMPARE(state.card->notes, notes);
    }

    void withoutAnActiveConnectionNothingIsActiveAndTheCardHasNoLink()
    {
        // The trips alone are enough for title and card. The link is different, because it is
        // built from a connection, and here none is active.
        const auto state = build({directTrip(call(u"Zürich HB"_s, zurichTime(12, 4)))}, u"en"_s, std::nullopt);
        QCOMPARE(state.title.text(), u"S5 12:04"_s);
        QVERIFY(state.card);
        QCOMPARE(state.card->rows.size(), 2);
        QCOMPARE(state.card->sbbURL, std::nullopt);
        for (const auto &row : state.rows)
            QVERIFY(!row.isActive);
    }

    // Connections may share their origin, or both stops, and still only one of them is active.
    void rowIsActiveByTheConnectionsId()
    {
        const Connection first = zurichWinterthur;
        // Two further connections overlap with the first: this one in its origin, the next in both
        // stops. A comparison by stops would mark several rows at once.
        const Connection sameOrigin{QUuid::createUuid(), first.origin, Station(u"ch:1:sloid:8500010"_s, u"Basel"_s)};
        const Connection sameStops{QUuid::createUuid(), first.origin, first.destination};
        for (const Connection &active : {first, sameOrigin, sameStops}) {
            // Each connection takes its turn as the active one. No trips are needed, since the
            // rows come from the list of connections alone.
            const auto state = MenuState::make({first, sameOrigin, sameStops}, active, {}, now, zurich, u"en"_s,
                                               std::nullopt, false, false, eightPercent);
            for (const ConnectionRow &row : state.rows)
                QCOMPARE(row.isActive, row.id == active.id);
        }
    }

    void equalArgumentsGiveEqualMenus()
    {
        const QList<Trip> trips{directTrip(call(u"Zürich HB"_s, zurichTime(12, 4), zurichTime(12, 6)))};
        // Builds the menu anew on each call from the same arguments, apart from the stale flag.
        const auto make = [&](bool isStale) {
            return MenuState::make({zurichWinterthur}, zurichWinterthur, trips, now, zurich, u"en"_s, std::nullopt,
                                   isStale, false, eightPercent);
        };
        QCOMPARE(make(false), make(false));
        const auto stale = make(true);
        QVERIFY(stale != make(false));
        QVERIFY(stale.isStale);
        // Old data sets the flag on the menu and leaves the card itself untouched.
        QCOMPARE(stale.card, make(false).card);
    }
};

// Supplies main with an application object that needs no display. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(MenuModelTests)
#include "MenuModelTests.moc"
