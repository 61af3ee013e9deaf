/*
 * Declares a form widget that holds its own copy of the settings, a reference to the model and
 * pointers to its controls. Edits are expressed as functions applied to that copy, while the
 * static coroutines take their inputs by value so that they can be suspended. A timer tells
 * whether a permission is being rechecked. The window is dismissed through a callback that takes
 * an identifier, so the form needs no knowledge of who manages its window.
 */
#pragma once

#include "Dovrel/Windows/WindowAction.h"

#include "AshvarneLoginItem/LoginItemNotice.h"
#include "DovrelCore/Connection.h"
#include "DovrelCore/Settings.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Dovrel {

class AppModel;
class LinkButton;

// The settings form. It edits a copy of the model's settings and hands the whole copy to the
// model after every single change; there is nothing to apply or cancel.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString identifier = QStringLiteral("settings");
    static inline const QString title = QStringLiteral("Dovrel Settings");
    static constexpr int windowWidth = 460;
    static constexpr int windowMinimumHeight = 640;
    static constexpr std::chrono::milliseconds permissionRecheckInterval {2000};
    static constexpr std::array<int, 5> manualChoiceMinutes {5, 10, 20, 30, 60};

    // The model is kept by reference, so it must outlive the view. An empty dismissWindow would
    // throw std::bad_function_call when called.
    SettingsView(AppModel &model, WindowAction dismissWindow, QWidget *parent = nullptr);

    // The edited copy.
    const DovrelCore::Settings &editedSettings() const { return settings; }
    bool isRecheckingPermission() const { return permissionRecheck.isActive(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QWidget *locationNotice();
    QWidget *attributionBlock();
    QWidget *connectionRow(const DovrelCore::Connection &connection);

    void load();
    // The function gets the settings by reference and changes them in place, so a caller can touch
    // one field and leave the rest as they were.
    void edit(const std::function<void(DovrelCore::Settings &)> &change);
    void setEditedSettings(const DovrelCore::Settings &value);
    void modelSettingsChanged();
    void applicationEnded(const std::optional<QString> &failure);
    void showSaveFailure(const std::optional<QString> &failure);
    void done();

    void updateTexts();
    void updateControls();
    void updateLocationNotice();
    void updateLoginItemNotice();
    void updateConnections();
    void recheckPermission();

    // Static and given everything by value, because a reference could dangle once the coroutine is
    // suspended. A QPointer turns null when its object is destroyed, so it has to be tested again
    // after a co_await. The settings copy keeps later edits out of a run already under way.
    static QCoro::Task<void> runApply(QPointer<SettingsView> view, QPointer<AppModel> model,
        DovrelCore::Settings settings);
    static QCoro::Task<void> runRemove(QPointer<SettingsView> view, QPointer<AppModel> model,
        DovrelCore::Connection connection);

    AppModel &model;
    WindowAction dismissWindow;
    DovrelCore::Settings settings;
    bool loaded = false;
    // A count rather than a flag, so that overlapping runs can be told from a single one.
    int applicationsRunning = 0;
    QTimer permissionRecheck;

    // The control pointers start out null, so nothing may use them before they have been assigned.
    QLabel *titleLabel = nullptr;
    QLabel *languageLabel = nullptr;
    QComboBox *languagePicker = nullptr;
    QCheckBox *locationToggle = nullptr;
    QLabel *locationText = nullptr;
    QWidget *locationNote = nullptr;
    QLabel *locationDenied = nullptr;
    QPushButton *openLocationSettings = nullptr;
    QLabel *overrideLabel = nullptr;
    QComboBox *overridePicker = nullptr;
    QLabel *penaltyLabel = nullptr;
    QComboBox *penaltyPicker = nullptr;
    QLabel *penaltyText = nullptr;
    QCheckBox *trackToggle = nullptr;
    QCheckBox *launchToggle = nullptr;
    QLabel *launchNotice = nullptr;
    QCheckBox *updatesToggle = nullptr;
    QLabel *updatesText = nullptr;
    QCheckBox *telemetryToggle = nullptr;
    QLabel *telemetryText = nullptr;
    QLabel *dataHeader = nullptr;
    QLabel *attributionText = nullptr;
    QWidget *connectionsSection = nullptr;
    QLabel *connectionsHeader = nullptr;
    QVBoxLayout *connectionRows = nullptr;
    LinkButton *privacyLink = nullptr;
    LinkButton *termsLink = nullptr;
    QPushButton *doneButton = nullptr;
    QLabel *saveFailure = nullptr;
};

} // namespace Dovrel
