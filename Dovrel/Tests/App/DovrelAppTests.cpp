/*
 * Runs the application object with its model, tray item, panel and windows, and checks the order
 * in which they act. Most tests build a Rig, whose scripted provider and recording sink show which
 * trip requests and usage signals a step caused; one test uses the standard scenes instead to join
 * the real views. Start-up goes on after the constructor returns, so tests wait for the refresh
 * loop before they rely on a settled state. The Rig's parts are shared with the model, which lets
 * a test change the provider while the application runs.
 */
#include "Dovrel/App/DovrelApp.h"

#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Panel/MenuView.h"
#include "Dovrel/Panel/PanelWindow.h"
#include "Dovrel/Tray/TrayItem.h"
#include "Dovrel/Windows/AddConnectionView.h"
#include "Dovrel/Windows/FirstRunWindow.h"
#include "Dovrel/Windows/SettingsView.h"

#include "AshvarneLoginItem/ScriptedLoginItem.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/RecordingSink.h"
#include "DovrelCore/Signal.h"
#include "DovrelCore/Transport/FixtureProvider.h"
#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <algorithm>

using namespace DovrelCore;
using namespace Qt::StringLiterals;
using Dovrel::AppModel;
using Dovrel::DovrelApp;

namespace {

QList<Trip> fixtureTrips()
{
    // The trips are asked for at the same instant at which the Rig's FixedClock stands, so they
    // fit the model's idea of now.
    FixtureProvider fixtures(FixtureProvider::defaultDirectory(), u"multi-leg"_s);
    return TestSupport::runTask(fixtures.trips(u"a"_s, u"b"_s, AppModel::defaultTestNow())).value.value();
}

QWidget *labelled(const QString &text)
{
    // The widget has no parent, so whoever calls the scene has to take ownership of it.
    auto *widget = new QWidget;
    auto *label = new QLabel(text, widget);
    label->setFixedSize(120, 40);
    return widget;
}

// A model over a scripted provider with usage counts on, inside an application whose views are stand-ins.
struct Rig {
    // With holdTrips set, trip requests stay unanswered until the test opens the provider's gate,
    // which freezes start-up in its first refresh.
    explicit Rig(bool holdTrips)
    {
        // Answers, holding and the saved connection are set before the application is built,
        // because its constructor already sends the first trip request.
        provider->answerTrips(fixtureTrips());
        provider->holdTrips = holdTrips;
        // One saved connection makes one trip request per refresh, which is what lets the tests
        // count refreshes by counting requests.
        store->add(Connection{QUuid::createUuid(), Station(u"ch:1:sloid:7000"_s, u"Bern"_s),
                              Station(u"ch:1:sloid:8503000"_s, u"Zürich HB"_s)});
        auto clock = std::make_shared<FixedClock>(AppModel::defaultTestNow());
        auto reporter = std::make_shared<TelemetryReporter>(sink, clock, true);
        auto loginItem = std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(std::nullopt, false), u"Dovrel"_s);
        auto model = std::make_unique<AppModel>(store, provider, clock, false, false, reporter, nullptr, false,
                                                std::nullopt, AppModel::ProviderFactory(), loginItem);

        DovrelApp::Scenes scenes;
        scenes.panel = [](DovrelApp &) { return labelled(u"panel"_s); };
        scenes.addConnection = [](DovrelApp &) { return labelled(u"add"_s); };
        scenes.settings = [](DovrelApp &) { return labelled(u"settings"_s); };
        // Records what had happened by the time the notice was due instead of showing one. The
        // lambda keeps a pointer to this Rig, so a Rig has to stay where it was built.
        scenes.presentFirstRunNotice = [this](DovrelApp &app) {
            noticeSawLoop.append(app.model().isRefreshLoopRunning());
            noticeSawRequests.append(static_cast<int>(provider->tripRequests.size()));
        };
        // No connection was ever opened under this name, so the object is a disconnected one and
        // the test stays off the user's session bus.
        app = std::make_unique<DovrelApp>(std::move(model), QDBusConnection(u"no-bus"_s), std::move(scenes));
    }

    int menuOpenedCount() const { return sink->names().count(Signal::menuOpened().name()); }

    std::shared_ptr<DovrelStore> store = std::make_shared<DovrelStore>(std::make_shared<MemoryStorage>(), u"en"_s);
    std::shared_ptr<TestSupport::ScriptedTransportProvider> provider
        = std::make_shared<TestSupport::ScriptedTransportProvider>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    QList<bool> noticeSawLoop;
    QList<int> noticeSawRequests;
    // Declared last so that it is destroyed first, while the lists its notice scene writes to
    // still exist.
    std::unique_ptr<DovrelApp> app;
};

} // namespace

class DovrelAppTests : public QObject {
    Q_OBJECT

private slots:
    void startsUpInOrderAndFeedsTheTrayItem();
    void everyShowingOfThePanelRefreshesThenCounts();
    void panelOpenedDuringStartUpStillRefreshes();
    void trayClickOpensThePanel();
    void windowsAreOpenedAndClosedByIdentifier_data();
    void windowsAreOpenedAndClosedByIdentifier();
    void standardScenesJoinThePanelToTheWindows();
    void qtsOwnTextsFollowTheLanguage_data();
    void qtsOwnTextsFollowTheLanguage();
};

void DovrelAppTests::startsUpInOrderAndFeedsTheTrayItem()
{
    Rig rig(false);
    QTRY_VERIFY(rig.app->model().isRefreshLoopRunning());
    // The notice comes after the first refresh and before the loop.
    QCOMPARE(rig.noticeSawRequests, QList<int>{1});
    // One entry in each list also shows that the notice was presented exactly once.
    QCOMPARE(rig.noticeSawLoop, QList<bool>{false});
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());

    const MenuBarTitle title = rig.app->model().menu().title;
    // Without a line in the title, the comparisons below could pass on a title that never received
    // any trips.
    QVERIFY(title.line.has_value());
    QCOMPARE(rig.app->trayItem().title(), title);
    QCOMPARE(rig.app->trayItem().toolTip(), title.text());
}

void DovrelAppTests::everyShowingOfThePanelRefreshesThenCounts()
{
    Rig rig(false);
    QTRY_VERIFY(rig.app->model().isRefreshLoopRunning());
    // Requests made by start-up are taken as the base, so the loop counts just those that the
    // showings add.
    const qsizetype startUpRequests = rig.provider->tripRequests.size();

    for (int showing = 1; showing <= 3; ++showing) {
        rig.app->showPanel(QPoint(200, 10));
        QTRY_COMPARE(rig.menuOpenedCount(), showing);
        // No waiting is needed here: the signal is counted after the refresh, so the request has
        // been made by then. From a base of 1, the third showing ends at 4 requests and 3 signals.
        QCOMPARE(rig.provider->tripRequests.size(), startUpRequests + showing);
        rig.app->closePanel();
    }
}

void DovrelAppTests::panelOpenedDuringStartUpStillRefreshes()
{
    Rig rig(true);
    // The start-up request is already out and held, so the notice and the loop are still to come.
    QCOMPARE(rig.provider->tripRequests.size(), 1);

    rig.app->showPanel(QPoint(200, 10));
    // Showing the panel sends a request of its own at once, without waiting for the held one.
    QCOMPARE(rig.provider->tripRequests.size(), 2);
    QVERIFY(rig.noticeSawRequests.isEmpty());
    // The showing is not counted yet, because its refresh has not finished.
    QCOMPARE(rig.menuOpenedCount(), 0);

    // Holding is switched off before the gate opens, so that a request made after the release
    // would not be held again.
    rig.provider->holdTrips = false;
    rig.provider->openGate();
    QTRY_VERIFY(rig.app->model().isRefreshLoopRunning());
    QTRY_COMPARE(rig.menuOpenedCount(), 1);
    // The notice sees 2 requests here, against 1 in an undisturbed start: the one from start-up
    // and the one from the panel. It still comes once, and before the loop.
    QCOMPARE(rig.noticeSawRequests, QList<int>{2});
    QCOMPARE(rig.noticeSawLoop, QList<bool>{false});
    QCOMPARE(rig.provider->tripRequests.size(), 2);
}

void DovrelAppTests::trayClickOpensThePanel()
{
    Rig rig(false);
    // The signal is emitted by hand, since without a bus no tray could deliver a click. The panel
    // has to be visible as soon as the emit returns.
    emit rig.app->trayItem().activated(QPoint(300, 5));
    QVERIFY(rig.app->panel().isVisible());
    QVERIFY(rig.app->panel().content());
    QTRY_COMPARE(rig.menuOpenedCount(), 1);
}

void DovrelAppTests::windowsAreOpenedAndClosedByIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("title");
    QTest::newRow("add connection") << u"add-connection"_s << u"Add connection"_s;
    QTest::newRow("settings") << u"settings"_s << u"Dovrel Settings"_s;
}

void DovrelAppTests::windowsAreOpenedAndClosedByIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, title);

    Rig rig(false);
    rig.app->openWindow(identifier);
    // QPointer turns null when the widget is destroyed, so the last check proves that closing
    // deletes the window and does not merely hide it.
    QPointer<QWidget> window = rig.app->window(identifier);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), identifier);
    QCOMPARE(window->windowTitle(), title);

    rig.app->closeWindow(identifier);
    QTRY_VERIFY(window.isNull());
}

void DovrelAppTests::standardScenesJoinThePanelToTheWindows()
{
    // Built from nothing rather than copied from the system, so the launch sees no variable but
    // the one set here.
    QProcessEnvironment environment;
    environment.insert(u"DOVREL_FIRST_RUN"_s, u"1"_s);
    const AppModel::Launch launch{{u"dovrel"_s, u"-DovrelUITestMode"_s}, environment, {u"en-CH"_s}};
    DovrelApp app(AppModel::makeAppModel(launch), QDBusConnection(u"no-bus"_s), DovrelApp::standardScenes());
    QTRY_VERIFY(app.model().isRefreshLoopRunning());
    // The loop is already running while the notice is open, so start-up does not wait for the user
    // to dismiss it.
    QVERIFY(Dovrel::firstRunNotice());
    Dovrel::closeFirstRunNotice();

    // Nothing of the panel is built before it first shows.
    const auto panelExists = [] {
        // Searches the top-level widgets, hidden ones included, so that a panel built early but
        // not shown would be found too.
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget *window) { return window->objectName() == u"panel"_s; });
    };
    QVERIFY(!panelExists());
    app.showPanel(QPoint(300, 5));
    QVERIFY(panelExists());
    auto *menu = qobject_cast<Dovrel::MenuView *>(app.panel().content());
    QVERIFY(menu);
    QCOMPARE(menu->width(), Dovrel::MenuView::panelWidth);

    // Opening a window from the panel closes the panel.
    auto *add = app.panel().findChild<QAbstractButton *>(u"add-connection"_s);
    QVERIFY(add);
    add->click();
    QVERIFY(!app.panel().isVisible());
    QPointer<QWidget> addConnection = app.window(u"add-connection"_s);
    QVERIFY(qobject_cast<Dovrel::AddConnectionView *>(addConnection));

    // The click above closed the panel, so it has to be shown again before its settings button can
    // be used.
    app.showPanel(QPoint(300, 5));
    auto *settingsButton = app.panel().findChild<QAbstractButton *>(u"open-settings"_s);
    QVERIFY(settingsButton);
    settingsButton->click();
    // The settings window is waited for, as it need not exist yet when the click returns.
    QTRY_VERIFY(app.window(u"settings"_s));
    QPointer<QWidget> settings = app.window(u"settings"_s);
    QVERIFY(qobject_cast<Dovrel::SettingsView *>(settings));
    QCOMPARE(settings->windowTitle(), u"Dovrel Settings"_s);

    // The windows close themselves through their identifiers.
    QTest::keyClick(settings, Qt::Key_Return);
    QTRY_VERIFY(settings.isNull());
    // Closing one window must leave the other open.
    QVERIFY(app.window(u"add-connection"_s));
    QTest::keyClick(addConnection, Qt::Key_Escape);
    QTRY_VERIFY(addConnection.isNull());
    // The application must also have let go of the identifier, not just destroyed the widget.
    QVERIFY(!app.window(u"add-connection"_s));
}

void DovrelAppTests::qtsOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("undo");
    QTest::newRow("German") << u"de"_s << u"Abbrechen"_s << u"&Rückgängig"_s;
    // French uses the same word for both texts; only the mnemonic mark tells them apart.
    QTest::newRow("French") << u"fr"_s << u"Annuler"_s << u"&Annuler"_s;
}

void DovrelAppTests::qtsOwnTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QFETCH(QString, undo);
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_"_s + language + u".qm"_s))
        QSKIP("Qt's translations are not installed (scripts/install-deps installs qt6-translations-l10n)");
    // Builds new widgets on each call, because a text is translated when it is fetched and
    // existing widgets could keep the old language. The two texts come from a dialog button and
    // from a line edit's context menu.
    const auto texts = [] {
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return std::pair(buttons.button(QDialogButtonBox::Cancel)->text(), menu->actions().constFirst()->text());
    };
    const auto choose = [](AppModel &model, const QString &code) {
        Settings settings = model.settings();
        settings.language = code;
        QVERIFY(!TestSupport::runTask(model.applySettings(settings)).error);
    };

    Rig rig(false);
    QTRY_VERIFY(rig.app->model().isRefreshLoopRunning());
    QCOMPARE(texts().first, u"Cancel"_s);

    choose(rig.app->model(), language);
    QCOMPARE(texts().first, cancel);
    // Only the start is compared, since Qt may append a tab and the shortcut to the action's text.
    QVERIFY2(texts().second.startsWith(undo), qPrintable(texts().second));

    // Going back to English shows that the earlier translation does not linger.
    choose(rig.app->model(), u"en"_s);
    QCOMPARE(texts().first, u"Cancel"_s);
}

QTEST_MAIN(DovrelAppTests)
#include "DovrelAppTests.moc"
