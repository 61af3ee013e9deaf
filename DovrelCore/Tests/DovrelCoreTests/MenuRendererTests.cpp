/*
 * These tests build menu states by hand, render them to plain text and compare the result with the
 * exact expected lines, blanks included. Whole menus are checked for the order of their sections,
 * single card rows for the widths of their columns. Expected text is put together from pieces with
 * counted blanks, so a shift by one column shows up. No trips or times are computed here: a state
 * holds finished texts, and the renderer lays them out and adds the fixed words in its language.
 */
#include "DovrelCore/MenuRenderer.h"

#include "TestSupport/TextDiff.h"

#include <QTest>

Q_DECLARE_METATYPE(DovrelCore::CardRow)

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// One character repeated 46 times. The same line separates all sections of the menu.
const QString divider = QString(46, QChar(0x2500));
const QUrl timetableLink(u"https://www.sbb.ch/en/buying/pages/fahrplan/fahrplan.xhtml"_s);

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

CardRow row(const QString &line, const QString &place, std::optional<QString> quay, const QString &time,
            qint64 delayMinutes = 0)
{
    // The two flags are off: the track is unchanged and the ride is not cancelled. Tests about
    // those cases set the flag afterwards or write the row out in full.
    return CardRow{line, place, std::move(quay), false, time, delayMinutes, false};
}

MenuState stateWithCard(const QList<CardRow> &rows)
{
    // The title stays at its default and the single connection is inactive and has no link.
    // Whatever else a test needs is set on the returned state.
    MenuState state;
    state.card = ConnectionCard{rows, 0, std::nullopt, {}};
    state.rows = {ConnectionRow{QUuid::createUuid(), u"Bern → Thun"_s, false, std::nullopt}};
    return state;
}

// The first line of the rendered card.
QString firstCardLine(const MenuState &state, const QString &language = u"en"_s)
{
    // Index 0 is the title and index 1 the divider. This holds only for a state without a notice,
    // because a notice and its own divider would come before the card and move it down.
    return MenuRenderer{language}.render(state).split(QLatin1Char('\n')).at(2);
}

} // namespace

class MenuRendererTests : public QObject {
    Q_OBJECT

private:
    // The expected text goes first so that the diff reads as the way from expected to actual. A
    // failed QVERIFY2 returns from this helper and not from the calling test, which is why each
    // test calls it as its last step.
    static void compareText(const QString &actual, const QString &expected)
    {
        const auto diff = TestSupport::unifiedDiff(expected, actual);
        QVERIFY2(diff.isEmpty(), qPrintable(u"\n"_s + diff));
    }

private slots:
    void rendersTheWholeMenu()
    {
        // The changed flag is what puts the exclamation mark behind "Track 31".
        CardRow departure = row(u"S12"_s, u"Zürich HB"_s, u"31"_s, u"12:04"_s, 3);
        departure.quayChanged = true;
        const MenuState state{
            MenuBarTitle{u"S12"_s, u"12:04"_s, 3, DisruptionLevel::delayed, std::nullopt},
            ConnectionCard{{departure, row(u"S12"_s, u"Winterthur"_s, u"4"_s, u"12:30"_s, 2)},
                           0,
                           timetableLink,
                           {CardNote{u"Zürich HB: track 33 → 31"_s, CardNote::Emphasis::warning},
                            CardNote{u"Arrives earlier than the 11:58"_s, CardNote::Emphasis::info}}},
            {ConnectionRow{QUuid::createUuid(), u"Zürich HB → Winterthur"_s, true, timetableLink},
             ConnectionRow{QUuid::createUuid(), u"Bern → Thun"_s, false, timetableLink}},
            std::nullopt,
            false};

        // The columns can be counted here: 5 for the line, 21 for the place (9 letters and 12
        // blanks), 10 for the track, then the time and the delay. Notes are marked "!" for a
        // warning and "·" for information. The dot marks the active connection, two blanks keep
        // the other one aligned, and the arrow shows that a row has a link.
        compareText(MenuRenderer{}.render(state),
                    joined({u"S12 12:04+3"_s,
                            divider,
                            u"S12  "_s + u"Zürich HB"_s + blanks(12) + u"Track 31!"_s + blanks(1) + u"12:04 +3"_s,
                            u"S12  "_s + u"Winterthur"_s + blanks(11) + u"Track 4"_s + blanks(3) + u"12:30 +2"_s,
                            u"! Zürich HB: track 33 → 31"_s,
                            u"· Arrives earlier than the 11:58"_s,
                            u"Open on SBB.ch"_s,
                            divider,
                            u"● Zürich HB → Winterthur ↗"_s,
                            u"  Bern → Thun ↗"_s,
                            divider,
                            u"Add connection…"_s,
                            u"Settings…"_s}));
    }

    void emptyMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("isStale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << u"en"_s << false
                            << joined({u"[tram.fill]"_s, divider, u"No connections yet"_s, divider,
                                       u"Add connection…"_s, u"Settings…"_s});
        // The hint about old times belongs to the card. With no card there are no times to doubt,
        // so the flag leaves the text unchanged.
        QTest::newRow("stale without a card adds nothing")
            << u"en"_s << true
            << joined({u"[tram.fill]"_s, divider, u"No connections yet"_s, divider, u"Add connection…"_s,
                       u"Settings…"_s});
        QTest::newRow("de") << u"de"_s << false
                            << joined({u"[tram.fill]"_s, divider, u"Noch keine Verbindungen"_s, divider,
                                       u"Verbindung hinzufügen…"_s, u"Einstellungen…"_s});
    }

    void emptyMenu()
    {
        QFETCH(QString, language);
        QFETCH(bool, isStale);
        QFETCH(QString, expected);
        MenuState state;
        state.isStale = isStale;
        compareText(MenuRenderer{language}.render(state), expected);
    }

    void noticeStaleHintAndLinkOrder()
    {
        // Everything that can surround a row is present at once, to fix the order: the notice in a
        // section of its own, then the row, its notes, the hint about old times and last the link.
        // The 31 blanks are the 21 left over from the place and the 10 of an empty track column.
        MenuState state = stateWithCard({row(u"S5"_s, u"Bern"_s, std::nullopt, u"12:04"_s)});
        state.title = MenuBarTitle{u"S5"_s, u"12:04"_s, 0, DisruptionLevel::disrupted, std::nullopt};
        state.card->notes = {CardNote{u"Works on the line"_s, CardNote::Emphasis::severe}};
        state.card->sbbURL = timetableLink;
        state.notice = u"The timetable service is unavailable"_s;
        state.isStale = true;

        compareText(MenuRenderer{}.render(state),
                    joined({u"⚠︎ S5 12:04"_s, divider, u"The timetable service is unavailable"_s, divider,
                            u"S5   Bern"_s + blanks(31) + u"12:04"_s, u"!! Works on the line"_s,
                            u"(Times may be out of date)"_s, u"Open on SBB.ch"_s, divider, u"  Bern → Thun"_s,
                            divider, u"Add connection…"_s, u"Settings…"_s}));
    }

    void cardRowLayout_data()
    {
        // The 4 columns between 25 and 21 are the width of the longest delay label with its blank,
        // " >1h". They are reserved for all rows together, which keeps the times of a card below
        // each other.
        QTest::addColumn<CardRow>("row");
        QTest::addColumn<bool>("otherRowDelayed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        // Without any delay label the place column is 25 characters wide, with one 21.
        QTest::newRow("no delay anywhere widens the place")
            << row(u"S12"_s, u"Zürich HB"_s, u"31"_s, u"12:04"_s) << false << u"en"_s
            << u"S12  Zürich HB"_s + blanks(16) + u"Track 31  12:04"_s;
        QTest::newRow("another row's delay narrows this one")
            << row(u"S12"_s, u"Zürich HB"_s, u"31"_s, u"12:04"_s) << true << u"en"_s
            << u"S12  Zürich HB"_s + blanks(12) + u"Track 31  12:04"_s;
        // Five characters fill the line column completely, and no blank is added. The same happens
        // in the next row between a place of 25 letters and the track.
        QTest::newRow("long line name runs into the place")
            << row(u"IR 13"_s, u"Bern"_s, std::nullopt, u"12:04"_s) << false << u"en"_s
            << u"IR 13Bern"_s + blanks(21) + blanks(10) + u"12:04"_s;
        QTest::newRow("place of exactly the width runs into the track")
            << row(u"S5"_s, u"Aaaaaaaaaaaaaaaaaaaaaaaaa"_s, u"7"_s, u"12:04"_s) << false << u"en"_s
            << u"S5   Aaaaaaaaaaaaaaaaaaaaaaaaa"_s + u"Track 7   12:04"_s;
        // At 26 letters the place is cut to make room for the ellipsis and one blank, so the
        // column keeps its width of 25.
        QTest::newRow("place one longer is cut")
            << row(u"S5"_s, u"Aaaaaaaaaaaaaaaaaaaaaaaaab"_s, u"7"_s, u"12:04"_s) << false << u"en"_s
            << u"S5   Aaaaaaaaaaaaaaaaaaaaaaa… "_s + u"Track 7   12:04"_s;
        // The u and its combining mark are two code units but one visible letter, and count as one
        // towards the width. The cut falls after the mark.
        QTest::newRow("cut never splits an accent from its letter")
            << row(u"S5"_s, u"Aaaaaaaaaaaaaaaaaaaaaau\u0308bcd"_s, std::nullopt, u"12:04"_s) << false << u"en"_s
            << u"S5   Aaaaaaaaaaaaaaaaaaaaaau\u0308… "_s + blanks(10) + u"12:04"_s;
        // The line name is 20 characters long and is not shortened. The place is left with 8
        // columns: six letters, the ellipsis and a blank.
        QTest::newRow("wide line column leaves the minimum place width")
            << row(u"Extrazug Sonderfahrt"_s, u"Winterthur"_s, std::nullopt, u"12:04"_s, 1) << false << u"en"_s
            << u"Extrazug SonderfahrtWinter… "_s + blanks(10) + u"12:04 +1"_s;
        QTest::newRow("delayed row keeps its label after the time")
            << row(u"S5"_s, u"Bern"_s, std::nullopt, u"12:04"_s, 75) << false << u"en"_s
            << u"S5   Bern"_s + blanks(17) + blanks(10) + u"12:04 >1h"_s;
        // The track column is 10 wide in each language: "Gleis 7!" is followed by two blanks, and
        // the shorter "Voie 7!" in the next row by three.
        QTest::newRow("changed track in German")
            << CardRow{u"S5"_s, u"Bern"_s, u"7"_s, true, u"12:04"_s, 0, false} << false << u"de"_s
            << u"S5   Bern"_s + blanks(21) + u"Gleis 7!  12:04"_s;
        QTest::newRow("changed track in French")
            << CardRow{u"S5"_s, u"Bern"_s, u"7"_s, true, u"12:04"_s, 0, false} << false << u"fr"_s
            << u"S5   Bern"_s + blanks(21) + u"Voie 7!   12:04"_s;
    }

    void cardRowLayout()
    {
        QFETCH(CardRow, row);
        QFETCH(bool, otherRowDelayed);
        QFETCH(QString, language);
        QFETCH(QString, expected);

        QList<CardRow> rows{row};
        // The leading colons are needed because the fetched variable named row hides the helper
        // function. The added row is there for its delay alone, since the comparison looks at the
        // first line.
        if (otherRowDelayed)
            rows.append(::row(u"S5"_s, u"Bern"_s, std::nullopt, u"12:30"_s, 2));
        compareText(firstCardLine(stateWithCard(rows), language), expected);
    }

    void cancelledRowShowsADashAndReservesNoDelay()
    {
        // Its own delay of 5 minutes neither shows nor narrows the place column.
        const CardRow cancelled{u"S5"_s, u"Bern"_s, u"3"_s, false, u"12:04"_s, 5, true};
        // The 21 blanks after "Bern" fill the wide column of 25. The dash stands where the time
        // would be.
        compareText(firstCardLine(stateWithCard({cancelled})),
                    u"S5   Bern"_s + blanks(21) + u"Track 3   —"_s);
    }
};

QTEST_GUILESS_MAIN(MenuRendererTests)
#include "MenuRendererTests.moc"
