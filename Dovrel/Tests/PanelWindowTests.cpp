/*
 * Tests a pop-up panel window without an application model. The geometry tests call static
 * functions with numbers from their _data tables and need no window. The others each build a fresh
 * PanelWindow with plain labels and check showing, hiding, losing focus and swapping content, so
 * no panel state passes from one test to the next.
 */
#include "Dovrel/PanelWindow.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

using Dovrel::PanelWindow;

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
};

// The panel's top is kept inside the available area before its height counts: an anchor at y 16
// under a bar of 32 gives 32, and one at 1060 over an area ending at 1040 gives 1040 - 400 = 640.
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

// The expected y is the first row beyond the icon on the screen's side: 0 + 24 = 24 below the top
// icon, 1056 - 1 = 1055 above the bottom one.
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
    const QRect panel(PanelWindow::placement(QSize(330, 400), anchor, screen), QSize(330, 400));
    QVERIFY(!panel.intersects(icon));
}

void PanelWindowTests::announcesEveryShowing()
{
    PanelWindow panel;
    panel.setContent(new QLabel(QStringLiteral("content")));
    QSignalSpy shown(&panel, &PanelWindow::shown);

    // The spy's count adds up over the rounds, and hiding the panel makes the next showBeside a
    // new showing that must be announced again.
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
    QEvent deactivate(QEvent::WindowDeactivate);
    // Delivered synchronously, so the panel must hide while it handles the event and not in a
    // later one.
    QCoreApplication::sendEvent(&panel, &deactivate);
    QVERIFY(!panel.isVisible());
}

void PanelWindowTests::replacesItsContent()
{
    PanelWindow panel;
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    panel.setContent(first);
    panel.setContent(new QLabel(QStringLiteral("second")));
    // The pointer is null only if the first label was deleted within the second setContent, as no
    // events run in between.
    QVERIFY(first.isNull());
    QCOMPARE(qobject_cast<QLabel *>(panel.content())->text(), QStringLiteral("second"));
    // The content has to be a direct child of the panel; a wrapper widget in between would fail
    // here.
    QCOMPARE(panel.content()->parentWidget(), &panel);
}

QTEST_MAIN(PanelWindowTests)
#include "PanelWindowTests.moc"
