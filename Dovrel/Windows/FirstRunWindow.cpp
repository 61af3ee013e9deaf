/*
 * Builds the first-run notice and keeps track of the one that is open. A flipped switch becomes a
 * pending choice, is laid over the model's settings and goes to the model in a coroutine that
 * nobody waits for. The model's change signal then drops the choices it has confirmed and
 * refreshes the texts and switches. Accepting sends the same merged settings with the seen mark
 * added, then calls the dismiss action.
 */
#include "Dovrel/Windows/FirstRunWindow.h"

#include "Dovrel/App/ApplicationIdentity.h"
#include "Dovrel/Links/WebLinks.h"
#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Widgets/ViewStyle.h"

#include "DovrelCore/Dovrel.h"
#include "DovrelCore/Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using DovrelCore::Settings;
namespace Strings = DovrelCore::Strings;

namespace Dovrel {

namespace {

// The guarded pointer clears itself when the window is destroyed, so a stale address is not taken
// for an open notice.
QPointer<FirstRunWindow> &holder()
{
    static QPointer<FirstRunWindow> window;
    return window;
}

// Takes the settings by value because the coroutine can outlive its caller's locals. The result is
// dropped and exceptions end here, as no caller awaits the task.
QCoro::Task<void> applyAll(QPointer<AppModel> model, Settings settings)
{
    try {
        co_await model->applySettings(settings);
    } catch (...) {
    }
}

// Centres the window with its frame on the part of the screen left free by panels and docks.
// Without a screen it stays where it is.
void centre(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

// An empty choice leaves the setting as it came in, so with only telemetry pending the model's
// update setting passes through unchanged.
Settings FirstRunWindow::PendingChoices::appliedTo(Settings settings) const
{
    if (telemetryEnabled)
        settings.telemetryEnabled = *telemetryEnabled;
    if (automaticUpdates)
        settings.automaticUpdates = *automaticUpdates;
    return settings;
}

// An empty optional compares unequal to any bool, so only a held choice can match. A pending false
// stays while the model says true, and is cleared once the model says false too.
void FirstRunWindow::PendingChoices::dropConfirmed(const Settings &settings)
{
    if (telemetryEnabled == settings.telemetryEnabled)
        telemetryEnabled.reset();
    if (automaticUpdates == settings.automaticUpdates)
        automaticUpdates.reset();
}

FirstRunWindow::FirstRunWindow(AppModel &appModel, std::function<void()> dismissAction, QWidget *parent)
    : QWidget(parent)
    , model(appModel)
    , dismiss(std::move(dismissAction))
    , titleLabel(ViewStyle::text({}, ViewStyle::title3Font(), ViewStyle::primaryColour()))
    , telemetryText(ViewStyle::wrappedText({}, ViewStyle::calloutFont(), ViewStyle::secondaryColour()))
    , telemetryToggle(new QCheckBox)
    , updatesText(ViewStyle::wrappedText({}, ViewStyle::calloutFont(), ViewStyle::secondaryColour()))
    , updatesToggle(new QCheckBox)
    , attributionText(ViewStyle::wrappedText({}, ViewStyle::captionFont(), ViewStyle::secondaryColour()))
    , privacyLink(new LinkButton({}, WebLinks::standard().privacy()))
    , termsLink(new LinkButton({}, WebLinks::standard().terms()))
    , acceptButton(new QPushButton)
{
    setFixedWidth(windowWidth);
    titleLabel->setObjectName(u"first-run-title"_s);
    telemetryToggle->setObjectName(u"first-run-telemetry"_s);
    updatesToggle->setObjectName(u"first-run-updates"_s);
    acceptButton->setObjectName(u"first-run-accept"_s);
    acceptButton->setDefault(true);

    // Installing the layout on this window makes the window the parent of the widgets added below,
    // and so their owner.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);
    for (QWidget *child : std::initializer_list<QWidget *> {
             titleLabel, telemetryText, telemetryToggle, updatesText, updatesToggle, attributionText})
        layout->addWidget(child);
    auto *buttons = new QHBoxLayout;
    for (LinkButton *link : {privacyLink, termsLink}) {
        link->setFont(ViewStyle::captionFont());
        buttons->addWidget(link);
    }
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    layout->addLayout(buttons);

    connect(telemetryToggle, &QCheckBox::toggled, this, &FirstRunWindow::flip);
    connect(updatesToggle, &QCheckBox::toggled, this, &FirstRunWindow::flip);
    connect(acceptButton, &QPushButton::clicked, this, &FirstRunWindow::accept);
    connect(&model, &AppModel::settingsChanged, this, &FirstRunWindow::updateFromModel);
    // The labels, links and buttons were created without text; this call fills them and sets the
    // height.
    updateFromModel();
}

void FirstRunWindow::updateFromModel()
{
    const Settings &settings = model.settings();
    pending.dropConfirmed(settings);
    // The switches show the merged value, so a signal about some other change does not flip a
    // switch back while its choice is still being stored.
    const Settings shown = pending.appliedTo(settings);
    const QString &language = settings.language;

    titleLabel->setText(Strings::firstRunTitle(language));
    telemetryText->setText(Strings::telemetryExplanation(language));
    updatesText->setText(Strings::updatesExplanation(language));
    attributionText->setText(Strings::attribution(language));
    acceptButton->setText(Strings::firstRunAccept(language));
    telemetryToggle->setText(Strings::telemetryToggle(language));
    telemetryToggle->setAccessibleDescription(telemetryText->text());
    updatesToggle->setText(Strings::updatesToggle(language));
    updatesToggle->setAccessibleDescription(updatesText->text());
    {
        // Without the blockers setChecked would emit toggled and call flip, which would read both
        // switches while one still had its old state and send that on.
        const QSignalBlocker telemetryBlocker(telemetryToggle);
        const QSignalBlocker updatesBlocker(updatesToggle);
        telemetryToggle->setChecked(shown.telemetryEnabled);
        updatesToggle->setChecked(shown.automaticUpdates);
    }
    privacyLink->setText(Strings::privacy(language));
    termsLink->setText(Strings::terms(language));
    // The window is not resizable; its height follows the texts, which differ by language.
    setFixedHeight(heightForWidth(windowWidth));
}

void FirstRunWindow::flip()
{
    // Both switches are read whichever one moved, and the next step drops the untouched one. With
    // both true in the model and telemetry switched off, the choices are false and true; the
    // second equals the model, so only telemetry stays pending.
    pending.telemetryEnabled = telemetryToggle->isChecked();
    pending.automaticUpdates = updatesToggle->isChecked();
    pending.dropConfirmed(model.settings());
    applyAll(&model, pending.appliedTo(model.settings()));
}

void FirstRunWindow::accept()
{
    Settings settings = pending.appliedTo(model.settings());
    settings.hasSeenFirstRunNotice = true;
    applyAll(&model, settings);
    if (dismiss)
        dismiss();
}

void FirstRunWindow::keyPressEvent(QKeyEvent *event)
{
    // Qt sends Return to a default button by itself only within a QDialog, and this is a plain
    // widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void presentFirstRunNotice(AppModel &model)
{
    if (model.settings().hasSeenFirstRunNotice || holder())
        return;
    ApplicationIdentity::applyWindowIcon();
    auto *window = new FirstRunWindow(model, closeFirstRunNotice);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(DovrelCore::Dovrel::name);
    window->resize(FirstRunWindow::windowWidth, FirstRunWindow::initialHeight);
    // Set before the window is shown, so a second call made while it opens finds it and returns.
    holder() = window;
    window->show();
    // Done after showing, because before that the frame geometry does not include the window's
    // decoration.
    centre(window);
    window->raise();
    window->activateWindow();
}

void closeFirstRunNotice()
{
    if (FirstRunWindow *window = holder()) {
        // Forgotten before closing, so a nested call during the close finds no notice and does
        // nothing.
        holder() = nullptr;
        window->close();
        // This can run from the window's own accept, called by a button click. A direct delete
        // would destroy objects whose methods are still running.
        window->deleteLater();
    }
}

FirstRunWindow *firstRunNotice()
{
    return holder();
}

} // namespace Dovrel
