/*
 * Tests the panel's building blocks one at a time, made from literal data without any model:
 * connection cards, connection rows and menu buttons. Widgets are built, sometimes clicked, and
 * then read back through their labels' text, colour, accessible name or symbol. Card cells are
 * addressed by position, five labels per row, so a change in the order of cells breaks these
 * indexes. Links go through the handler set on LinkOpener, which outlives a single test and is
 * therefore reset after each one.
 */
#include "Dovrel/Links/LinkOpener.h"
#include "Dovrel/Panel/ConnectionCardView.h"
#include "Dovrel/Panel/ConnectionRowView.h"
#include "Dovrel/Panel/MenuButton.h"
#include "Dovrel/Widgets/ElidedLabel.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Widgets/ViewStyle.h"

#include "DovrelCore/Strings.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;
using namespace DovrelCore;
using namespace Dovrel;

// Qt Test runs private slots as tests, so the static helpers sit in a plain private section to
// stay out of the run.
class PanelPartsTests : public QObject {
    Q_OBJECT

private:
    // Direct children only: labels nested inside a note or a button would otherwise shift the cell
    // positions that tests rely on.
    static QList<QLabel *> directLabels(QWidget *widget)
    {
        return widget->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    }

    // Searches nested labels too and compares the whole text; null means that the text is not
    // shown as a label of its own.
    static QLabel *labelWithText(QWidget *widget, const QString &text)
    {
        for (QLabel *label : widget->findChildren<QLabel *>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

private slots:
    // Qt Test calls this after every test function and data row, even a failed one. The handlers
    // set below capture local lists by reference, so none may stay installed once its test has
    // returned.
    void cleanup() { LinkOpener::setHandler({}); }

    // A changed track gets both the trailing mark and the orange colour. Without a track the text
    // is empty, but the cell still has to exist.
    void trackColumn_data()
    {
        QTest::addColumn<std::optional<QString>>("quay");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("orange");
        QTest::newRow("changed") << std::optional<QString>(u"7"_s) << true << u"en"_s << u"Track 7 !"_s << true;
        QTest::newRow("unchanged") << std::optional<QString>(u"7"_s) << false << u"en"_s << u"Track 7"_s << false;
        QTest::newRow("none") << std::optional<QString>() << false << u"en"_s << QString() << false;
        QTest::newRow("german") << std::optional<QString>(u"12A"_s) << true << u"de"_s << u"Gleis 12A !"_s << true;
    }

    void trackColumn()
    {
        QFETCH(std::optional<QString>, quay);
        QFETCH(bool, changed);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QFETCH(bool, orange);
        CardRow row {u"S5"_s, u"Zürich HB"_s, quay, changed, u"12:04"_s, 0, false};
        ConnectionCardView card({{row}, 0, std::nullopt, {}}, false, language);

        const QList<QLabel *> cells = directLabels(&card);
        // One row yields five cells even when the track is missing; the track is the third, at
        // index 2.
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[2]->text(), expected);
        QCOMPARE(ViewStyle::textColour(cells[2]), orange ? ViewStyle::orangeColour() : ViewStyle::secondaryColour());
    }

    void cancelledRowShowsDashAndReadsCancelled()
    {
        // A delay of 4 is given on purpose, although the row is cancelled: the delay cell must
        // stay empty all the same.
        CardRow cancelled {u"IC 5"_s, u"Bern"_s, std::nullopt, false, u"12:04"_s, 4, true};
        CardRow late {u"S5"_s, u"Olten"_s, std::nullopt, false, u"12:30"_s, 3, false};
        ConnectionCardView card({{cancelled, late}, 0, std::nullopt, {}}, false, u"en"_s);

        const QList<QLabel *> cells = directLabels(&card);
        // Two rows give ten cells, and a cell's index is row * 5 + column. The late row's time is
        // therefore at 1 * 5 + 3 = 8 and its delay at 9.
        QCOMPARE(cells.size(), 10);
        QCOMPARE(cells[3]->text(), u"—"_s);
        QCOMPARE(ViewStyle::textColour(cells[3]), ViewStyle::redColour());
        // The dash says nothing when read aloud, so the accessible name carries the word; an
        // ordinary time, as in cell 8, is simply its own name.
        QCOMPARE(cells[3]->accessibleName(), u"cancelled"_s);
        QCOMPARE(cells[4]->text(), QString());
        QCOMPARE(cells[8]->text(), u"12:30"_s);
        QCOMPARE(cells[8]->accessibleName(), u"12:30"_s);
        QCOMPARE(cells[9]->text(), late.delayLabel());
        // Without this, the comparison above would also pass if both sides were empty.
        QVERIFY(!late.delayLabel().isEmpty());
    }

    // Severe and warning notes share one symbol and differ only in colour, so the colour column is
    // what tells them apart.
    void notesByEmphasis_data()
    {
        QTest::addColumn<CardNote::Emphasis>("emphasis");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("severe") << CardNote::Emphasis::severe << u"exclamationmark.triangle.fill"_s
                                << ViewStyle::redColour();
        QTest::newRow("warning") << CardNote::Emphasis::warning << u"exclamationmark.triangle.fill"_s
                                 << ViewStyle::orangeColour();
        QTest::newRow("info") << CardNote::Emphasis::info << u"info.circle"_s << ViewStyle::secondaryColour();
    }

    void notesByEmphasis()
    {
        QFETCH(CardNote::Emphasis, emphasis);
        QFETCH(QString, symbol);
        QFETCH(QColor, colour);
        const QString text = u"Construction work between Olten and Aarau: expect longer journey times."_s;
        ConnectionCardView card({{}, 0, std::nullopt, {{text, emphasis}}}, false, u"en"_s);

        auto *note = card.findChild<QWidget *>(u"card-note"_s);
        QVERIFY(note);
        const QList<QLabel *> parts = directLabels(note);
        QCOMPARE(parts.size(), 2);
        // Compares the symbol's name, kept as a property on the label, which stays independent of
        // the glyph drawn for it.
        QCOMPARE(parts[0]->property("systemImage").toString(), symbol);
        QCOMPARE(ViewStyle::textColour(parts[0]), colour);
        QCOMPARE(parts[1]->text(), text);
        // A note this long has to break into several lines instead of widening the card.
        QVERIFY(parts[1]->wordWrap());
    }

    // The first card has both the stale flag and a link, the second has neither, so each element
    // is checked for presence and absence.
    void staleHintAndOperatorLink()
    {
        const QUrl url(u"https://www.sbb.ch/en?stops=a"_s);
        ConnectionCardView stale({{}, 0, url, {}}, true, u"de"_s);
        QVERIFY(labelWithText(&stale, Strings::staleTimes(u"de"_s)));
        auto *link = stale.findChild<LinkButton *>(u"open-on-sbb"_s);
        QVERIFY(link);
        QCOMPARE(link->text(), Strings::openOnSBB(u"de"_s));

        QList<QUrl> opened;
        // Installed before the click, so that the address ends up in the list.
        LinkOpener::setHandler([&opened](const QUrl &address) { opened.append(address); });
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl> {url});

        ConnectionCardView fresh({{}, 0, std::nullopt, {}}, false, u"en"_s);
        QVERIFY(!labelWithText(&fresh, Strings::staleTimes(u"en"_s)));
        QVERIFY(!fresh.findChild<QWidget *>(u"open-on-sbb"_s));
    }

    // The active state changes the object name as well as the marker, and other code in the tests
    // finds the active row by that name.
    void rowIdentifierAndMarker_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("marker");
        QTest::newRow("active") << true << u"connection-row-active"_s << u"largecircle.fill.circle"_s;
        QTest::newRow("inactive") << false << u"connection-row"_s << u"circle"_s;
    }

    void rowIdentifierAndMarker()
    {
        QFETCH(bool, active);
        QFETCH(QString, identifier);
        QFETCH(QString, marker);
        ConnectionRow row {QUuid::createUuid(), u"Zürich HB → Bern"_s, active, std::nullopt};
        ConnectionRowView view(row, u"en"_s, [] { });

        auto *button = view.findChild<QAbstractButton *>(identifier);
        QVERIFY(button);
        QCOMPARE(button->findChild<QLabel *>()->property("systemImage").toString(), marker);
        // The row was given no address, so it must not offer a timetable link.
        QVERIFY(!view.findChild<QWidget *>(u"open-timetable"_s));
    }

    void rowClickActivatesAndLinkOnlyOpens()
    {
        const QUrl url(u"https://www.sbb.ch/en?von=Z"_s);
        ConnectionRow row {QUuid::createUuid(), u"Zürich HB → Bern"_s, false, url};
        int activations = 0;
        ConnectionRowView view(row, u"de"_s, [&activations] { ++activations; });
        // Size and show() come before the clicks so that the layout has placed the label whose
        // geometry is used below.
        view.resize(330, 30);
        view.show();
        QList<QUrl> opened;
        LinkOpener::setHandler([&opened](const QUrl &address) { opened.append(address); });

        auto *link = view.findChild<LinkButton *>(u"open-timetable"_s);
        QVERIFY(link);
        QCOMPARE(link->toolTip(), Strings::openTimetable(u"de"_s));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl> {url});
        // The link lies within the row, yet a click on it must not also activate the connection.
        QCOMPARE(activations, 0);

        auto *button = view.findChild<QAbstractButton *>(u"connection-row"_s);
        auto *label = button->findChild<ElidedLabel *>();
        // Aims at the middle of the label, in its parent's coordinates, to show that the text does
        // not swallow clicks meant for the row.
        QTest::mouseClick(button, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(activations, 1);
    }

    void longRowLabelIsCutAtTheEnd()
    {
        const QString name = u"Schaffhausen, Bahnhof → Genève-Aéroport, Gare routière"_s;
        ConnectionRowView view({QUuid::createUuid(), name, false, std::nullopt}, u"en"_s, [] { });
        view.setFixedWidth(180);
        view.show();
        // The cut depends on the final width, so the test waits until the window is exposed before
        // it reads the shown text.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto *label = view.findChild<ElidedLabel *>();
        // text() keeps the full name while shownText() is the shortened form; only the latter ends
        // in an ellipsis.
        QCOMPARE(label->text(), name);
        QVERIFY(label->shownText().endsWith(u"…"_s));
        QVERIFY(label->width() <= 180);
    }

    void menuButtonRunsItsActionFromAnywhereInside()
    {
        int runs = 0;
        MenuButton button(u"Settings…"_s, u"gearshape"_s, [&runs] { ++runs; });
        button.resize(330, 24);
        button.show();
        QCOMPARE(button.title(), u"Settings…"_s);
        QCOMPARE(button.systemImage(), u"gearshape"_s);

        // In a button 330 wide, x = 5 is close to the left edge and x = 300 close to the right
        // one, far beyond the short title. Both must count, which gives two runs.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 12));
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(300, 12));
        QCOMPARE(runs, 2);

        // A disabled button ignores the same click that worked before, so the count stays at 2.
        button.setEnabled(false);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 12));
        QCOMPARE(runs, 2);
    }

    // Each symbol name doubles as the row's tag, so a failure says at once which symbol lacks a
    // glyph.
    void symbolsHaveGlyphs_data()
    {
        QTest::addColumn<QString>("systemImage");
        for (const char *name : {"exclamationmark.triangle.fill", "info.circle", "largecircle.fill.circle", "circle",
                 "arrow.up.forward.square", "plus", "gearshape", "arrow.down.circle", "power"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // A symbol that no installed font draws would show as an empty box.
    void symbolsHaveGlyphs()
    {
        QFETCH(QString, systemImage);
        QTextLayout layout(ViewStyle::symbolGlyph(systemImage), ViewStyle::captionFont());
        // QTextLayout has glyph runs only after a line has been created between beginLayout() and
        // endLayout(); one line is enough for a single symbol.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // With no runs at all the loop below would check nothing and pass.
        QVERIFY(!runs.isEmpty());
        // Glyph index 0 is a font's placeholder for a missing character, so finding it in any run
        // means that the symbol cannot be drawn.
        for (const QGlyphRun &run : runs)
            QVERIFY(!run.glyphIndexes().contains(0));
    }

    void disabledActionLooksAndActsDisabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    void disabledActionLooksAndActsDisabled()
    {
        QFETCH(bool, enabled);
        MenuButton button(u"Add connection…"_s, u"plus"_s, [] { });
        button.setEnabled(enabled);
        button.resize(330, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Sent first so that the reference image shows the button without hover, even if the
        // pointer happens to rest over the window.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        const QImage still = button.grab().toImage();

        const QPointF inside(100, 12);
        QEnterEvent enter(inside, inside, button.mapToGlobal(inside));
        QApplication::sendEvent(&button, &enter);
        // The two images must differ exactly when the button is enabled: hovering highlights an
        // enabled button and leaves a disabled one pixel for pixel the same.
        QCOMPARE(button.grab().toImage() != still, enabled);
        QCOMPARE(button.cursor().shape(), enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
        // Symbol and title must both follow the state, so each label's own text colour is compared
        // with the application's colour for the expected group.
        for (QLabel *part : button.findChildren<QLabel *>())
            QCOMPARE(part->palette().color(part->foregroundRole()),
                QApplication::palette().color(group, QPalette::WindowText));
    }
};

QTEST_MAIN(PanelPartsTests)
#include "PanelPartsTests.moc"
