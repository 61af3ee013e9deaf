#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace Dovrel {

class AppModel;
class PanelWindow;
class QtTranslations;
class TrayItem;
class WindowScenes;

// The top of the application: the one model, the tray item with its panel, the windows
// opened by identifier, and Qt's own texts in the user's language. The panel and the windows are
// built when they are first shown. The application keeps running when its last window closes;
// only the panel's quit action ends it.
class DovrelApp : public QObject {
    Q_OBJECT

public:
    static inline const QString addConnectionWindow = QStringLiteral("add-connection");
    static inline const QString settingsWindow = QStringLiteral("settings");

    // What fills the panel and the windows; each factory makes a new widget.
    struct Scenes {
        std::function<QWidget *(DovrelApp &app)> panel;
        std::function<QWidget *(DovrelApp &app)> addConnection;
        std::function<QWidget *(DovrelApp &app)> settings;
        std::function<void(DovrelApp &app)> presentFirstRunNotice;
    };

    // The panel, windows and first-run notice over the model.
    static Scenes standardScenes();

    // The model for this launch, on the session bus, with the standard scenes.
    DovrelApp();
    // Starts the start-up task at once: the model's start, the first-run notice, the refresh loop.
    DovrelApp(std::unique_ptr<AppModel> model, const QDBusConnection &bus, Scenes scenes, QObject *parent = nullptr);
    ~DovrelApp() override;

    AppModel &model() const { return *m_model; }
    TrayItem &trayItem() const { return *m_tray; }
    // The panel, built on first use.
    PanelWindow &panel();

    void showPanel(QPoint anchor);
    void closePanel();
    void openWindow(const QString &identifier);
    void closeWindow(const QString &identifier);
    QWidget *window(const QString &identifier) const;

private:
    static QCoro::Task<void> startUp(QPointer<DovrelApp> app);
    static QCoro::Task<void> panelShown(QPointer<AppModel> model);
    std::unique_ptr<PanelWindow> makePanel();

    std::unique_ptr<AppModel> m_model;
    Scenes m_scenes;
    std::unique_ptr<TrayItem> m_tray;
    std::unique_ptr<PanelWindow> m_panel;
    std::unique_ptr<WindowScenes> m_windows;
    std::unique_ptr<QtTranslations> m_qtTranslations;
};

} // namespace Dovrel
