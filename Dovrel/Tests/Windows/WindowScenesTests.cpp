/*
 * Checks a registry of windows keyed by identifier. A factory is registered along with a title,
 * open builds the window or hands back the one already showing, and closing it by either route
 * destroys it. The factory counts its calls, so a test can tell a rebuilt window from a reused
 * one.
 */
#include "Dovrel/Windows/WindowScenes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using Dovrel::WindowScenes;

namespace {

// The count is written through the pointer at each build, so the counter has to outlive the scenes
// that hold the factory.
QWidget *makeWindow(int *made)
{
    ++*made;
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    auto *label = new QLabel(QStringLiteral("content"));
    // The fixed size gives the layout a definite size hint, which the size comparison in the first
    // test relies on.
    label->setFixedSize(200, 120);
    layout->addWidget(label);
    return window;
}

} // namespace

class WindowScenesTests : public QObject {
    Q_OBJECT

private slots:
    void opensByIdentifierCentredOnFirstShowing();
    void closingDestroysAndReopeningStartsAfresh_data();
    void closingDestroysAndReopeningStartsAfresh();
    void ignoresUnknownIdentifiers();
};

void WindowScenesTests::opensByIdentifierCentredOnFirstShowing()
{
    int made = 0;
    WindowScenes scenes;
    scenes.add(QStringLiteral("settings"), QStringLiteral("Dovrel Settings"), [&made] { return makeWindow(&made); });

    QWidget *window = scenes.open(QStringLiteral("settings"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->objectName(), QStringLiteral("settings"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Dovrel Settings"));
    // The frame is only known once shown, so the centre may be off by its width.
    const QPoint offCentre = window->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    // The limit is on the sum of both distances: an offset of (2,-3) gives 5 and passes, (4,3)
    // gives 7 and fails.
    QVERIFY2(offCentre.manhattanLength() <= 6, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(window->size(), window->sizeHint());

    // Opening an open window brings the same one forward.
    QCOMPARE(scenes.open(QStringLiteral("settings")), window);
    QCOMPARE(made, 1);
    QCOMPARE(scenes.window(QStringLiteral("settings")), window);
}

void WindowScenesTests::closingDestroysAndReopeningStartsAfresh_data()
{
    QTest::addColumn<bool>("byIdentifier");
    QTest::newRow("closed by identifier") << true;
    QTest::newRow("closed by the user") << false;
}

void WindowScenesTests::closingDestroysAndReopeningStartsAfresh()
{
    QFETCH(bool, byIdentifier);
    int made = 0;
    WindowScenes scenes;
    scenes.add(QStringLiteral("add-connection"), QStringLiteral("Add connection"),
               [&made] { return makeWindow(&made); });

    // A QPointer turns null when its widget is deleted, so the check below never touches a
    // dangling pointer.
    QPointer<QWidget> first = scenes.open(QStringLiteral("add-connection"));
    first->move(40, 30);
    if (byIdentifier)
        scenes.close(QStringLiteral("add-connection"));
    else
        first->close();
    // Deletion may wait for the event loop, so this keeps processing events until it happens or
    // the time runs out.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!scenes.window(QStringLiteral("add-connection")));

    QWidget *second = scenes.open(QStringLiteral("add-connection"));
    QCOMPARE(made, 2);
    // The factory sets no position and this is a second widget, so the place must have been
    // remembered from the closed one.
    QCOMPARE(second->pos(), QPoint(40, 30));
    QCOMPARE(second->windowTitle(), QStringLiteral("Add connection"));
}

void WindowScenesTests::ignoresUnknownIdentifiers()
{
    WindowScenes scenes;
    QVERIFY(!scenes.open(QStringLiteral("nothing")));
    scenes.close(QStringLiteral("nothing"));
    QVERIFY(!scenes.window(QStringLiteral("nothing")));
}

QTEST_MAIN(WindowScenesTests)
#include "WindowScenesTests.moc"
