/*
 * Builds the model, tray item, windows and translations and wires them together. Model signals
 * flow out to the tray and the translator; activating the tray item shows the panel, and each
 * showing refreshes the model. The standard panel and windows call back into DovrelApp to close
 * themselves or open a window. Two tasks run without anyone awaiting them, so they hold guarded
 * pointers and keep their exceptions to themselves.
 */
#include "Dovrel/App/DovrelApp.h"

#include "Dovrel/App/ApplicationIdentity.h"
#include "Dovrel/App/QtTranslations.h"
#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Panel/MenuView.h"
#include "Dovrel/Panel/PanelWindow.h"
#include "Dovrel/Tray/TrayItem.h"
#include "Dovrel/Windows/AddConnectionView.h"
#include "Dovrel/Windows/FirstRunWindow.h"
#include "Dovrel/Windows/SettingsView.h"
#include "Dovrel/Windows/WindowScenes.h"

#include "DovrelCore/Signal.h"

#include <QGuiApplication>
#include <QWidget>

namespace Dovrel {

DovrelApp::Scenes DovrelApp::standardScenes()
{
    Scenes scenes;
    scenes.panel = [](DovrelApp &app) {
        return new MenuView(app.model(), [&app](const QString &identifier) {
            app.closePanel();
            app.openWindow(identifier);
        });
    };
    scenes.addConnection = [](DovrelApp &app) {
        return new AddConnectionView(app.model(), [&app](const QString &identifier) { app.closeWindow(identifier); });
    };
    scenes.settings = [](DovrelApp &app) {
        return new SettingsView(app.model(), [&app](const QString &identifier) { app.closeWindow(identifier); });
    };
    scenes.presentFirstRunNotice = [](DovrelApp &app) { presentFirstRunNotice(app.model()); };
    return scenes;
}

DovrelApp::DovrelApp()
    : DovrelApp(AppModel::makeAppModel(), QDBusConnection::sessionBus(), standardScenes())
{
}

DovrelApp::DovrelApp(std::unique_ptr<AppModel> model, const QDBusConnection &bus, Scenes scenes, QObject *parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_scenes(std::move(scenes))
    , m_tray(std::make_unique<TrayItem>(bus))
    , m_windows(std::make_unique<WindowScenes>())
    , m_qtTranslations(std::make_unique<QtTranslations>())
{
    QGuiApplication::setQuitOnLastWindowClosed(false);

    m_qtTranslations->setLanguage(m_model->settings().language);
    connect(m_model.get(), &AppModel::settingsChanged, this,
            [this] { m_qtTranslations->setLanguage(m_model->settings().language); });

    const auto showMenuInTray = [this] {
        m_tray->setTitle(m_model->menu().title);
        m_tray->setNotice(m_model->menu().notice);
    };
    // Called once by hand, since menuChanged reports only later changes.
    showMenuInTray();
    connect(m_model.get(), &AppModel::menuChanged, this, showMenuInTray);
    connect(m_tray.get(), &TrayItem::activated, this, &DovrelApp::showPanel);

    m_windows->add(addConnectionWindow, QStringLiteral("Add connection"), [this] { return m_scenes.addConnection(*this); });
    m_windows->add(settingsWindow, QStringLiteral("Dovrel Settings"), [this] { return m_scenes.settings(*this); });

    // Comes last: the task runs inside this constructor up to its first suspension and already
    // uses the model.
    startUp(QPointer<DovrelApp>(this));
}

// Members are destroyed in reverse order of declaration, so the windows and the panel go before
// the model their content uses.
DovrelApp::~DovrelApp() = default;

PanelWindow &DovrelApp::panel()
{
    if (!m_panel)
        m_panel = makePanel();
    return *m_panel;
}

std::unique_ptr<PanelWindow> DovrelApp::makePanel()
{
    auto panel = std::make_unique<PanelWindow>();
    if (m_scenes.panel)
        panel->setContent(m_scenes.panel(*this));
    // Connected before the panel is handed out, so its first showing refreshes too.
    connect(panel.get(), &PanelWindow::shown, this, [this] { panelShown(QPointer<AppModel>(m_model.get())); });
    return panel;
}

void DovrelApp::showPanel(QPoint anchor)
{
    panel().showBeside(anchor);
}

void DovrelApp::closePanel()
{
    // Uses m_panel directly, since panel() would build one just to hide it.
    if (m_panel)
        m_panel->hide();
}

void DovrelApp::openWindow(const QString &identifier)
{
    ApplicationIdentity::applyWindowIcon();
    m_windows->open(identifier);
}

void DovrelApp::closeWindow(const QString &identifier)
{
    m_windows->close(identifier);
}

QWidget *DovrelApp::window(const QString &identifier) const
{
    return m_windows->window(identifier);
}

// Static, with a guarded pointer copied into the coroutine, because the app may be destroyed while
// the model's start is awaited; a plain this would then dangle.
QCoro::Task<void> DovrelApp::startUp(QPointer<DovrelApp> app)
{
    try {
        co_await app->model().start();
        if (!app)
            co_return;
        if (app->m_scenes.presentFirstRunNotice)
            app->m_scenes.presentFirstRunNotice(*app);
        // The app may also have gone while the notice ran.
        if (app)
            app->model().startRefreshLoop();
    } catch (...) {
        // Nobody awaits the start-up; the model's start reports its own failures in the menu.
    }
}

QCoro::Task<void> DovrelApp::panelShown(QPointer<AppModel> model)
{
    try {
        co_await model->refresh();
        // A refresh that throws jumps to the handler, so that showing is not counted.
        if (model)
            co_await model->telemetry().record(DovrelCore::Signal::menuOpened());
    } catch (...) {
        // Nobody awaits the panel's task; a failed refresh shows in the menu, a lost count is harmless.
    }
}

} // namespace Dovrel
