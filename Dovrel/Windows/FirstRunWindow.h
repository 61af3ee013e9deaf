#pragma once

#include "DovrelCore/Settings.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Dovrel {
class LinkButton;
}

namespace Dovrel {

class AppModel;

// The notice shown before the first use: what is sent where, the two switches for usage counts
// and update checks, and "Got it".
class FirstRunWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowWidth = 420;
    static constexpr int initialHeight = 260;

    FirstRunWindow(AppModel &model, std::function<void()> dismiss, QWidget *parent = nullptr);

    // Marks the notice as seen and closes the window without waiting for the settings to be stored.
    void accept();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The switches flipped here and not yet seen in the model's settings. Every value handed on
    // carries them, so a change still being stored is never undone by the next one.
    struct PendingChoices {
        std::optional<bool> telemetryEnabled;
        std::optional<bool> automaticUpdates;

        DovrelCore::Settings appliedTo(DovrelCore::Settings settings) const;
        void dropConfirmed(const DovrelCore::Settings &settings);
    };

    void updateFromModel();
    void flip();

    AppModel &model;
    std::function<void()> dismiss;
    PendingChoices pending;
    QLabel *titleLabel;
    QLabel *telemetryText;
    QCheckBox *telemetryToggle;
    QLabel *updatesText;
    QCheckBox *updatesToggle;
    QLabel *attributionText;
    LinkButton *privacyLink;
    LinkButton *termsLink;
    QPushButton *acceptButton;
};

// Opens the notice when the settings say it has not been accepted and none is open yet.
void presentFirstRunNotice(AppModel &model);
// Closes the open notice, if any, and forgets it.
void closeFirstRunNotice();
// The notice that is open, or none.
FirstRunWindow *firstRunNotice();

} // namespace Dovrel
