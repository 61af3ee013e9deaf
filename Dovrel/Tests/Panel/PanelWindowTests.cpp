/*
 * Tests a pop-up panel window on two levels: static geometry functions fed with fixed numbers, and
 * real shown panels that hold a label or a MenuView. Qt Test runs a function once for each row
 * that its _data partner adds. The view tests build a model, put a MenuView on it into the panel
 * through showInPanel and measure only after that, because sizes settle through events. They
 * declare the model before the panel, so the view is destroyed before the model it was built on.
 * The tests that read recorded samples skip when those files are absent.
 */
#include "Dovrel/Panel/MenuButton.h"
#include "Dovrel/Panel/MenuView.h"
#include "Dovrel/Panel/PanelWindow.h"
#include "Dovrel/Tests/ViewTestRig.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using Dovrel::PanelWindow;

namespace {

// Lies on the top edge, so the panel opens downwards. The scrolling test passes the same point to
// room, so its expected height holds only while showInPanel uses this anchor too.
const QPoint topBarAnchor(400, 0);

// The label has no parent; it belongs to the panel once setContent takes it. The fixed width makes
// heightForWidth(330) the height that the tests can expect.
QLabel *wrappedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFixedWidth(330);
    return label;
}

bool insideAvailableArea(const PanelWindow &panel)
{
    return panel.screen()->availableGeometry().contains(panel.frameGeometry());
}

QString samplePath(const QString &sample)
{
    return QStringLiteral(DOVREL_SHARED_OJP "/samples/") + sample;
}

// The test wiring with one saved connection whose trips come from the sample, a real response of
// the service read in place through a link; without a sample the scenario has no trips file.
std::unique_ptr<Dovrel::AppModel> modelOnSample(const QTemporaryDir &fixtures, const QString &sample,
    const QString &now, const QString &language)
{
    // The folder must exist before the link is made, as QFile::link creates no directories. Its
    // name is also the value of DOVREL_FIXTURE below, so the two have to stay the same.
    QDir(fixtures.path()).mkpath(u"sample"_s);
    if (!sample.isEmpty())
        QFile::link(samplePath(sample), fixtures.filePath(u"sample/trips.xml"_s));
    auto model = ViewTestRig::testWiring({{u"DOVREL_SEED"_s, u"1"_s}, {u"DOVREL_FIXTURES"_s, fixtures.path()},
        {u"DOVREL_FIXTURE"_s, u"sample"_s}, {u"DOVREL_NOW"_s, now}});
    // The settings are copied, changed in one field and applied as a whole, so the other values
    // stay as the wiring set them.
    DovrelCore::Settings settings = model->settings();
    settings.language = language;
    TestSupport::runTask(model->applySettings(settings));
    return model;
}

// A QVERIFY that fails in here ends only this function; the calling test goes on with its next
// line.
void showInPanel(PanelWindow &panel, QWidget *content)
{
    panel.setContent(content);
    panel.showBeside(topBarAnchor);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The layouts settle through posted events.
    QCoreApplication::sendPostedEvents();
}

} // namespace

class PanelWindowTests : public QObject {
    Q_OBJECT

private slots:
    void placesThePanelBesideTheItem_data();
    void placesThePanelBesideTheItem();
    void anchorsAtTheIconsEdgeFacingTheScreen_data();
    void anchorsAtTheIconsEdgeFacingTheScreen();
    void announcesEveryShowing();
    void closesWhenItLosesFocus();
    void replacesItsContent();
    void notesTakeTheHeightTheirTextNeeds_data();
    void notesTakeTheHeightTheirTextNeeds();
    void growsWithItsContent();
    void scrollsWhereTheScreenIsTooShort();
    void addActionIsGreyedAtTheLimit();
    void everyControlHasASpokenName_data();
    void everyControlHasASpokenName();
};

// The expected x centres the panel on the anchor and then keeps it in the available area: 1000 -
// 165 = 835, while 1910 - 165 = 1745 is pulled back to 1920 - 330 = 1590. In the upper half the
// panel hangs from the anchor, in the lower half it stands on it: 900 - 400 = 500.
void PanelWindowTests::placesThePanelBesideTheItem_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    const QSize screen(1920, 1080);
    const QRect belowTopBar(QPoint(0, 32), QSize(1920, 1048));
    const QRect aboveBottomBar(QPoint(0, 0), QSize(1920, 1040));
    // The panel is 330 × 400 in every row.
    QTest::newRow("top bar, middle") << QPoint(1000, 16) << belowTopBar << QPoint(835, 32);
    QTest::newRow("top bar, right edge") << QPoint(1910, 16) << belowTopBar << QPoint(1590, 32);
    QTest::newRow("top bar, left edge") << QPoint(5, 16) << belowTopBar << QPoint(0, 32);
    QTest::newRow("inside the upper half") << QPoint(600, 200) << QRect(QPoint(0, 0), screen) << QPoint(435, 200);
    QTest::newRow("bottom bar") << QPoint(1800, 1060) << aboveBottomBar << QPoint(1590, 640);
    QTest::newRow("inside the lower half") << QPoint(600, 900) << QRect(QPoint(0, 0), screen) << QPoint(435, 500);
    QTest::newRow("second screen to the right") << QPoint(2100, 10) << QRect(QPoint(1920, 24), screen)
                                                 << QPoint(1935, 24);
    // Where 330 × 400 does not fit into 300 × 300, the top left corner wins, and the panel runs
    // over the right and bottom edges.
    QTest::newRow("screen smaller than the panel") << QPoint(100, 10) << QRect(QPoint(0, 0), QSize(300, 300))
                                                    << QPoint(0, 0);
}

void PanelWindowTests::placesThePanelBesideTheItem()
{
    QFETCH(QPoint, anchor);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);

    QCOMPARE(PanelWindow::placement(QSize(330, 400), anchor, available), expected);
}

// The middle of the icon is (1000 + 1023) / 2 = 1011 in whole numbers. The icon covers rows 0 to
// 23 or 1056 to 1079, so 24 and 1055 are the nearest rows outside it.
void PanelWindowTests::anchorsAtTheIconsEdgeFacingTheScreen_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("top bar") << QRect(QPoint(1000, 0), QSize(24, 24)) << QPoint(1011, 24);
    QTest::newRow("bottom bar") << QRect(QPoint(1000, 1056), QSize(24, 24)) << QPoint(1011, 1055);
}

void PanelWindowTests::anchorsAtTheIconsEdgeFacingTheScreen()
{
    QFETCH(QRect, icon);
    QFETCH(QPoint, expected);

    const QRect screen(QPoint(0, 0), QSize(1920, 1080));
    const QPoint anchor = PanelWindow::anchorBeside(icon, screen);
    QCOMPARE(anchor, expected);
    // Feeds the anchor back into placement: the panel covers rows 24 to 423 at the top and 655 to
    // 1054 at the bottom, so it shares no row with the icon.
    const QRect panel(PanelWindow::placement(QSize(330, 400), anchor, screen), QSize(330, 400));
    QVERIFY(!panel.intersects(icon));
}

void PanelWindowTests::announcesEveryShowing()
{
    PanelWindow panel;
    panel.setContent(new QLabel(QStringLiteral("content")));
    QSignalSpy shown(&panel, &PanelWindow::shown);

    for (int showing = 1; showing <= 3; ++showing) {
        panel.showBeside(QPoint(100, 10));
        QVERIFY(panel.isVisible());
        QCOMPARE(shown.count(), showing);
        panel.hide();
    }
    QVERIFY(panel.windowFlags().testFlag(Qt::Popup));
    QVERIFY(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void PanelWindowTests::closesWhenItLosesFocus()
{
    PanelWindow panel;
    panel.setContent(new QLabel(QStringLiteral("content")));
    panel.showBeside(QPoint(100, 10));
    // sendEvent delivers the event before it returns, so the panel can be checked at once and no
    // window manager has to take the focus away.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&panel, &deactivate);
    QVERIFY(!panel.isVisible());
}

void PanelWindowTests::replacesItsContent()
{
    PanelWindow panel;
    // QPointer turns null when its label is deleted. No event loop runs before the check, so
    // setContent has to delete the old content itself; deleteLater would come too late.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    panel.setContent(first);
    panel.setContent(new QLabel(QStringLiteral("second")));
    QVERIFY(first.isNull());
    QCOMPARE(qobject_cast<QLabel *>(panel.content())->text(), QStringLiteral("second"));
    QVERIFY(panel.isAncestorOf(panel.content()));
}

void PanelWindowTests::notesTakeTheHeightTheirTextNeeds_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("longestNoteLines");

    const QString kde = u"KDE-kpublictransport/autotests/data/ojp/"_s;
    const QString ios = u"openTdataCH-ojp-ios/Tests/OJPTests/Resources/tr/situations/"_s;
    QTest::newRow("access to Basel SBB") << kde + u"ch2-journey-situation.xml"_s << u"2026-02-27T11:44:00Z"_s
                                         << u"en"_s << 2;
    QTest::newRow("access to Bern, in French") << ios + u"tr-cancellation-winter.xml"_s << u"2024-11-22T08:41:00Z"_s
                                               << u"fr"_s << 3;
    // Beside a two-line situation stands the one-line note on the choice.
    QTest::newRow("restricted service and a choice") << ios + u"tr-infeasible.xml"_s << u"2024-07-22T18:30:00Z"_s
                                                     << u"de"_s << 2;
}

// Real situation texts of the service, in the real panel: every note is exactly as tall as its
// wrapped text, its symbol stands on the first line, and the whole panel is on the screen.
void PanelWindowTests::notesTakeTheHeightTheirTextNeeds()
{
    QFETCH(QString, sample);
    QFETCH(QString, now);
    QFETCH(QString, language);
    QFETCH(int, longestNoteLines);
    // This check comes before the model is built, because a symbolic link can be made to a file
    // that does not exist.
    if (!QFileInfo::exists(samplePath(sample)))
        QSKIP("the shared OJP samples are not present");
    QTemporaryDir fixtures;
    auto model = modelOnSample(fixtures, sample, now, language);
    PanelWindow panel;
    showInPanel(panel, new Dovrel::MenuView(*model, {}));

    const QList<QWidget *> notes = panel.findChildren<QWidget *>(u"card-note"_s);
    QVERIFY(!notes.isEmpty());
    int longest = 0;
    for (QWidget *note : notes) {
        const QList<QLabel *> parts = note->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(parts.size(), 2);
        QLabel *symbol = parts[0];
        QLabel *text = parts[1];
        const int lineHeight = text->fontMetrics().lineSpacing();
        QCOMPARE(text->height(), text->heightForWidth(text->width()));
        QCOMPARE(note->height(), text->height());
        QCOMPARE(symbol->y(), text->y());
        QVERIFY(symbol->height() < 2 * lineHeight);
        QVERIFY(panel.rect().contains(QRect(note->mapTo(&panel, QPoint(0, 0)), note->size())));
        // Adding half a line rounds to the nearest whole number of lines: with a line height of 17
        // and a text height of 33, (33 + 8) / 17 gives 2.
        longest = std::max(longest, (text->height() + lineHeight / 2) / lineHeight);
    }
    QCOMPARE(longest, longestNoteLines);
    QWidget *content = panel.content();
    QCOMPARE(content->height(), content->heightForWidth(content->width()));
    QCOMPARE(panel.height(), content->height());
    QVERIFY(insideAvailableArea(panel));
}

void PanelWindowTests::growsWithItsContent()
{
    PanelWindow panel;
    auto *label = wrappedLabel(u"One line."_s);
    showInPanel(panel, label);
    const int oneLine = panel.height();
    QCOMPARE(oneLine, label->heightForWidth(330));

    // A new text only posts a layout request, so the panel's height follows once events run;
    // QTRY_COMPARE keeps the event loop going until then.
    label->setText(QString(u"A sentence that takes some room. "_s).repeated(12));
    QTRY_COMPARE(panel.height(), label->heightForWidth(330));
    QVERIFY(panel.height() > 3 * oneLine);
    QCOMPARE(panel.width(), 330);

    label->setText(u"One line again."_s);
    QTRY_COMPARE(panel.height(), oneLine);
}

void PanelWindowTests::scrollsWhereTheScreenIsTooShort()
{
    PanelWindow panel;
    const int available = panel.screen()->availableGeometry().height();
    // One line for every 5 pixels of screen height: 800 pixels give 160 lines, which is too tall
    // as long as a line takes more than 5 pixels.
    auto *label = wrappedLabel(QStringList(available / 5, u"line"_s).join(u'\n'));
    showInPanel(panel, label);

    QVERIFY(label->heightForWidth(330) > available);
    QCOMPARE(panel.height(), PanelWindow::room(topBarAnchor, panel.screen()->availableGeometry()));
    QVERIFY(insideAvailableArea(panel));
    QScrollBar *bar = panel.findChild<QScrollArea *>()->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(label->width(), 330);
    // The scroll bar widens the panel instead of taking its width from the label, which keeps its
    // 330 and so its line breaks.
    QCOMPARE(panel.width(), 330 + bar->width());
}

// Ten connections are the most the store keeps: the panel greys out its action to add one. The
// picture goes beside the end-to-end screenshots.
void PanelWindowTests::addActionIsGreyedAtTheLimit()
{
    ViewTestRig::Rig rig;
    // The number in the name keeps the connections distinct. They are saved before the start, so
    // the panel is built with the limit already reached.
    for (int index = 0; index < DovrelCore::DovrelStore::maximumConnections; ++index)
        rig.save(u"Zürich HB %1"_s.arg(index + 1), u"Bern"_s);
    rig.start();
    PanelWindow panel;
    showInPanel(panel, new Dovrel::MenuView(*rig.model, {}));

    auto *add = panel.findChild<Dovrel::MenuButton *>(u"add-connection"_s);
    QVERIFY(!add->isEnabled());
    // The labels in the button have palettes of their own, so a disabled button does not yet prove
    // that its text is grey.
    for (QLabel *part : add->findChildren<QLabel *>())
        QCOMPARE(part->palette().color(part->foregroundRole()),
            QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    QVERIFY(insideAvailableArea(panel));

    ViewTestRig::saveScreenshot(panel, u"panel-ten-connections"_s);
}

void PanelWindowTests::everyControlHasASpokenName_data()
{
    QTest::addColumn<QString>("sample");
    QTest::newRow("card with notes") << u"openTdataCH-ojp-ios/Tests/OJPTests/Resources/tr/situations/tr-infeasible.xml"_s;
    QTest::newRow("notice") << QString();
}

// Walks the panel as a screen reader does: each control says something in words, no two say the
// same, and the notice and the notes are read with their texts.
void PanelWindowTests::everyControlHasASpokenName()
{
    QFETCH(QString, sample);
    if (!sample.isEmpty() && !QFileInfo::exists(samplePath(sample)))
        QSKIP("the shared OJP samples are not present");
    QTemporaryDir fixtures;
    auto model = modelOnSample(fixtures, sample, u"2024-07-22T18:30:00Z"_s, u"en"_s);
    // Adds a second connection to the one the wiring starts with, hence the two rows below;
    // controls that repeat for each connection must still be told apart.
    TestSupport::runTask(
        model->addConnection(DovrelCore::Station(u"ch:1:sloid:7000"_s, u"Bern"_s), DovrelCore::Station(u"ch:1:sloid:3000"_s, u"Zürich HB"_s)));
    PanelWindow panel;
    showInPanel(panel, new Dovrel::MenuView(*model, {}));
    const DovrelCore::MenuState &menu = model->menu();
    QCOMPARE(menu.rows.size(), 2);

    QStringList spoken;
    // Name and description are joined, so two controls may share a name as long as their
    // descriptions differ.
    for (const ViewTestRig::AccessibleControl &control : ViewTestRig::accessibleControls(panel)) {
        const QString said = control.name + u" / "_s + control.description;
        QVERIFY2(control.isSpoken(), qPrintable(said));
        QVERIFY2(!spoken.contains(said), qPrintable(u"said twice: "_s + said));
        spoken.append(said);
    }
    // The notice and the notes are looked up in the whole accessible tree, not among the controls;
    // each needs a node whose name is exactly its text.
    QStringList names;
    for (QAccessibleInterface *node : ViewTestRig::accessibleTree(panel))
        names.append(node->text(QAccessible::Name));
    QVERIFY(spoken.size() >= 7);
    if (menu.notice)
        QVERIFY(names.contains(*menu.notice));
    if (menu.card) {
        QVERIFY(!menu.card->notes.isEmpty());
        for (const DovrelCore::CardNote &note : menu.card->notes)
            QVERIFY(names.contains(note.text));
    }
    QCOMPARE(bool(menu.notice), sample.isEmpty());
}

QTEST_MAIN(PanelWindowTests)
#include "PanelWindowTests.moc"
