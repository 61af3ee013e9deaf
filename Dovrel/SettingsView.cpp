/*
 * Lets the user edit a copy of the model's settings and applies each change at once, without a
 * save step. A control calls edit, which changes the copy; setEditedSettings then refreshes the
 * controls and starts a coroutine that hands the copy to the model. The model's signals lead back
 * to the update methods, which block the controls' signals so that showing a value is not taken
 * for an edit. The counter of running applications decides when the copy may follow the model
 * again. Texts come from the model's language, values from the copy.
 */
#include "Dovrel/SettingsView.h"

#include "Dovrel/AppModel.h"
#include "Dovrel/ElidedLabel.h"
#include "Dovrel/LinkButton.h"
#include "Dovrel/LinkOpener.h"
#include "Dovrel/LocationSettingsPage.h"
#include "Dovrel/ViewStyle.h"
#include "Dovrel/WebLinks.h"

#include "AshvarneLoginItem/LoginItemReconciler.h"
#include "DovrelCore/Dovrel.h"
#include "DovrelCore/Strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using AshvarneLoginItem::LoginItemNotice;
using DovrelCore::LocationPermission;
using DovrelCore::Settings;
namespace Strings = DovrelCore::Strings;

namespace Dovrel {

namespace {

// Only these two states bring up the location notice; with any other permission it stays hidden.
bool isUnusable(LocationPermission permission)
{
    return permission == LocationPermission::denied || permission == LocationPermission::servicesOff;
}

// Starts out empty, as do the other labels here; updateTexts fills it in the current language and
// again after a change of language.
QLabel *caption()
{
    return ViewStyle::wrappedText({}, ViewStyle::captionFont(), ViewStyle::secondaryColour());
}

QCheckBox *toggle(const QString &identifier)
{
    auto *box = new QCheckBox;
    box->setObjectName(identifier);
    return box;
}

QComboBox *picker(const QString &identifier)
{
    auto *box = new QComboBox;
    box->setObjectName(identifier);
    return box;
}

QHBoxLayout *pickerRow(QLabel *label, QComboBox *box)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addStretch();
    row->addWidget(box);
    return row;
}

// Fills the picker with one entry per value, keeping the selection on `selected`, without
// reporting a change.
template<typename Values, typename Title>
void fill(QComboBox *box, const Values &values, const Title &title, const QVariant &selected)
{
    // Without the blocker clear() and addItem() would report index changes, and the handlers would
    // store the passing selection as the user's choice.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto &value : values)
        box->addItem(title(value), QVariant::fromValue(value));
    // findData gives -1 for a value that is not among the entries, and the picker then shows no
    // selection.
    box->setCurrentIndex(box->findData(selected));
}

} // namespace

SettingsView::SettingsView(AppModel &appModel, WindowAction dismissWindowAction, QWidget *parent)
    : QWidget(parent)
    , model(appModel)
    , dismissWindow(std::move(dismissWindowAction))
{
    setObjectName(identifier);
    setWindowTitle(title);
    setFixedWidth(windowWidth);
    setMinimumHeight(windowMinimumHeight);
    permissionRecheck.setInterval(permissionRecheckInterval);
    connect(&permissionRecheck, &QTimer::timeout, this, &SettingsView::recheckPermission);

    // Comes before the connections and updates below, since those slots use the widgets created
    // here.
    build();

    connect(&model, &AppModel::settingsChanged, this, &SettingsView::modelSettingsChanged);
    connect(&model, &AppModel::connectionsChanged, this, &SettingsView::updateConnections);
    connect(&model, &AppModel::locationPermissionChanged, this, &SettingsView::updateLocationNotice);
    connect(&model, &AppModel::loginItemNoticeChanged, this, &SettingsView::updateLoginItemNotice);
    // Fills the two pickers whose entries are translated, so it has to run before updateControls
    // selects an entry in them. The copy takes the model's values only at the first showing, in
    // load.
    updateTexts();
    updateControls();
    updateConnections();
}

void SettingsView::build()
{
    titleLabel = ViewStyle::text({}, ViewStyle::headlineFont(), ViewStyle::primaryColour());
    languageLabel = ViewStyle::text({}, ViewStyle::bodyFont(), ViewStyle::primaryColour());
    languagePicker = picker(u"picker-language"_s);
    locationToggle = toggle(u"toggle-location"_s);
    locationText = caption();
    // Also creates the denied label and the settings button, which updateTexts uses without a
    // check.
    locationNote = locationNotice();
    overrideLabel = ViewStyle::text({}, ViewStyle::bodyFont(), ViewStyle::primaryColour());
    overridePicker = picker(u"picker-override"_s);
    penaltyLabel = ViewStyle::text({}, ViewStyle::bodyFont(), ViewStyle::primaryColour());
    penaltyPicker = picker(u"picker-transfer-penalty"_s);
    penaltyText = caption();
    trackToggle = toggle(u"toggle-track"_s);
    launchToggle = toggle(u"toggle-launch"_s);
    launchNotice = caption();
    launchNotice->setObjectName(u"launch-at-login-notice"_s);
    updatesToggle = toggle(u"toggle-updates"_s);
    updatesText = caption();
    telemetryToggle = toggle(u"toggle-telemetry"_s);
    telemetryText = caption();

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(12);

    QFrame *language = section();
    // section() gives its frame a QVBoxLayout, so the cast holds; it is needed because addLayout
    // is not part of QLayout.
    static_cast<QVBoxLayout *>(language->layout())->addLayout(pickerRow(languageLabel, languagePicker));
    formLayout->addWidget(language);

    QFrame *behaviour = section();
    auto *behaviourLayout = static_cast<QVBoxLayout *>(behaviour->layout());
    behaviourLayout->addWidget(locationToggle);
    behaviourLayout->addWidget(locationText);
    behaviourLayout->addWidget(locationNote);
    behaviourLayout->addLayout(pickerRow(overrideLabel, overridePicker));
    behaviourLayout->addLayout(pickerRow(penaltyLabel, penaltyPicker));
    behaviourLayout->addWidget(penaltyText);
    behaviourLayout->addWidget(trackToggle);
    behaviourLayout->addWidget(launchToggle);
    behaviourLayout->addWidget(launchNotice);
    formLayout->addWidget(behaviour);

    QFrame *updates = section();
    updates->layout()->addWidget(updatesToggle);
    updates->layout()->addWidget(updatesText);
    formLayout->addWidget(updates);

    QFrame *telemetry = section();
    telemetry->layout()->addWidget(telemetryToggle);
    telemetry->layout()->addWidget(telemetryText);
    formLayout->addWidget(telemetry);

    QFrame *data = section(&dataHeader);
    // Sets attributionText on the way, which updateTexts needs.
    data->layout()->addWidget(attributionBlock());
    formLayout->addWidget(data);

    connectionsSection = section(&connectionsHeader);
    // The rows get a layout of their own, so updateConnections can empty it without touching the
    // section's header.
    connectionRows = new QVBoxLayout;
    connectionRows->setSpacing(4);
    static_cast<QVBoxLayout *>(connectionsSection->layout())->addLayout(connectionRows);
    formLayout->addWidget(connectionsSection);
    formLayout->addStretch();

    auto *scroll = new QScrollArea;
    // The form follows the width of the scroll area, so its texts can wrap to it; only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);

    const WebLinks &web = WebLinks::standard();
    privacyLink = new LinkButton({}, web.privacy());
    termsLink = new LinkButton({}, web.terms());
    doneButton = new QPushButton;
    doneButton->setDefault(true);
    auto *footer = new QHBoxLayout;
    for (LinkButton *link : {privacyLink, termsLink}) {
        link->setFont(ViewStyle::captionFont());
        footer->addWidget(link, 0, Qt::AlignVCenter);
    }
    footer->addStretch();
    footer->addWidget(ViewStyle::text(DovrelCore::Dovrel::name + u' ' + DovrelCore::Dovrel::version,
                          ViewStyle::captionFont(), ViewStyle::secondaryColour()),
        0, Qt::AlignVCenter);
    footer->addWidget(doneButton, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(titleLabel);
    layout->addWidget(scroll, 1);
    layout->addLayout(footer);

    connect(languagePicker, &QComboBox::currentIndexChanged, this, [this] {
        // Read before the edit, because the edit ends in updateControls, which refills this very
        // picker.
        const QString code = languagePicker->currentData().toString();
        // Capturing by reference is fine here, since edit calls the function before it returns and
        // does not keep it.
        edit([&code](Settings &edited) { edited.language = code; });
    });
    connect(overridePicker, &QComboBox::currentIndexChanged, this, [this] {
        const int minutes = overridePicker->currentData().toInt();
        edit([minutes](Settings &edited) { edited.manualOverrideMinutes = minutes; });
    });
    connect(penaltyPicker, &QComboBox::currentIndexChanged, this, [this] {
        const int percent = penaltyPicker->currentData().toInt();
        edit([percent](Settings &edited) { edited.transferPenaltyPercent = percent; });
    });
    // Ties a check box to a boolean field through a pointer to member, so the five toggles share
    // one handler. The field is captured by value, as the lambda outlives this call.
    const auto bindToggle = [this](QCheckBox *box, bool Settings::*field) {
        connect(box, &QCheckBox::toggled, this,
            [this, field](bool on) { edit([field, on](Settings &edited) { edited.*field = on; }); });
    };
    bindToggle(locationToggle, &Settings::locationOptIn);
    bindToggle(trackToggle, &Settings::showTrackInMenuBar);
    bindToggle(launchToggle, &Settings::launchAtLogin);
    bindToggle(updatesToggle, &Settings::automaticUpdates);
    bindToggle(telemetryToggle, &Settings::telemetryEnabled);
    connect(doneButton, &QPushButton::clicked, this, &SettingsView::done);
}

QFrame *SettingsView::section(QLabel **headerLabel)
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    // With a header pointer the section creates the label and passes it back for updateTexts to
    // fill; without one the frame has no title line.
    if (headerLabel) {
        *headerLabel = ViewStyle::text({}, ViewStyle::captionFont(), ViewStyle::secondaryColour());
        layout->addWidget(*headerLabel);
    }
    return frame;
}

QWidget *SettingsView::locationNotice()
{
    auto *note = new QWidget;
    auto *layout = new QVBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    locationDenied = ViewStyle::wrappedText({}, ViewStyle::captionFont(), ViewStyle::orangeColour());
    locationDenied->setObjectName(u"location-denied"_s);
    openLocationSettings = new QPushButton;
    openLocationSettings->setObjectName(u"open-location-settings"_s);
    openLocationSettings->setAutoDefault(false);
    // Decided once, when the window is built: without a settings page to open, the notice shows
    // its text alone.
    openLocationSettings->setVisible(LocationSettingsPage::find().has_value());
    connect(openLocationSettings, &QPushButton::clicked, this,
        [] { LinkOpener::open(LinkOpener::locationSettingsURL()); });
    layout->addWidget(locationDenied);
    layout->addWidget(openLocationSettings, 0, Qt::AlignLeft);
    // Hidden until updateLocationNotice finds a reason to show it.
    note->hide();
    return note;
}

QWidget *SettingsView::attributionBlock()
{
    auto *block = new QWidget;
    block->setObjectName(u"attribution"_s);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    attributionText = caption();
    layout->addWidget(attributionText);
    const WebLinks &web = WebLinks::standard();
    auto *link = new LinkButton(web.openDataTitle(), web.openDataHome);
    link->setFont(ViewStyle::captionFont());
    layout->addWidget(link, 0, Qt::AlignLeft);
    return block;
}

QWidget *SettingsView::connectionRow(const DovrelCore::Connection &connection)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new ElidedLabel(connection.name());
    name->setFont(ViewStyle::calloutFont());
    layout->addWidget(name, 1, Qt::AlignVCenter);
    auto *remove = new QToolButton;
    remove->setObjectName(u"delete-connection"_s);
    remove->setAutoRaise(true);
    remove->setText(ViewStyle::symbolGlyph(u"trash"_s));
    remove->setProperty("systemImage", u"trash"_s);
    ViewStyle::setTextColour(remove, ViewStyle::redColour());
    // The lambda keeps its own copy of the connection, as the model's list changes with the
    // removal and this row is thrown away.
    connect(remove, &QToolButton::clicked, this, [this, connection] { runRemove(&model, connection); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a showing by the program loads; spontaneous events from the window system would repeat
    // the work for nothing.
    if (!event->spontaneous())
        load();
}

void SettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden window has no notice to keep current, so the polling stops until the next showing.
    if (!event->spontaneous())
        permissionRecheck.stop();
}

void SettingsView::keyPressEvent(QKeyEvent *event)
{
    // Qt presses a default button on Return only inside a QDialog, and this is a plain widget, so
    // the main key and the keypad's are both handled here. Keys which the focused control consumes
    // do not get this far.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::load()
{
    // The permission and the login item can change outside the program, so both are read afresh at
    // each showing.
    model.updateLocationPermission();
    model.setLoginItemNotice(AshvarneLoginItem::LoginItemReconciler::notice(model.settings().launchAtLogin,
        model.loginItem().currentStatus()));
    updateLoginItemNotice();
    if (!loaded) {
        // Set before the copy is taken, because an application that ends at once reaches
        // modelSettingsChanged within the next call, and that method follows the model only when
        // loaded. Later showings skip this, since the copy then follows the model by signal.
        loaded = true;
        setEditedSettings(model.settings());
    }
    // Repeated at the end because the copy may have equalled the model already, in which case
    // setEditedSettings returned without refreshing the notice or starting its timer.
    updateLocationNotice();
}

void SettingsView::edit(const std::function<void(Settings &)> &change)
{
    // The change is made on a second copy, so that setEditedSettings can compare old and new.
    Settings edited = settings;
    change(edited);
    setEditedSettings(edited);
}

void SettingsView::setEditedSettings(const Settings &value)
{
    // Ends the circle from control to model and back: when the model reports the value just
    // applied, it equals the copy and nothing is applied again.
    if (value == settings)
        return;
    settings = value;
    updateControls();
    // Counted before the start, because a QCoro task runs at once up to its first suspension and
    // may already have ended, and counted down, when runApply returns. With two quick edits the
    // counter reaches 2; the end of the first leaves 1 and the copy alone, and the end of the
    // second lets it follow the model.
    ++applicationsRunning;
    runApply(this, &model, settings);
}

// The settings come by value, since the window's copy may change while the application is
// suspended. The window itself may be destroyed in the meantime, which the QPointer shows after
// the wait.
QCoro::Task<void> SettingsView::runApply(QPointer<SettingsView> view, QPointer<AppModel> model, Settings settings)
{
    try {
        // A failure is swallowed so that applicationEnded is reached in every case; otherwise the
        // counter would stay above zero and the copy would stop following the model.
        co_await model->applySettings(settings);
    } catch (...) {
    }
    if (view)
        view->applicationEnded();
}

// Takes the connection by value, as the row that started the removal may be gone before it ends.
// There is nothing to report to the window: the model's connectionsChanged updates the list.
QCoro::Task<void> SettingsView::runRemove(QPointer<AppModel> model, DovrelCore::Connection connection)
{
    try {
        co_await model->removeConnection(connection);
    } catch (...) {
    }
}

// While applications of this window are still running, the model passes through their values
// in whatever order they finish; taking one of those back into the copy would undo a later
// change. The copy follows the model once they have all ended.
void SettingsView::modelSettingsChanged()
{
    // The texts depend on the model's language and are refreshed even while applications are
    // running.
    updateTexts();
    if (loaded && applicationsRunning == 0)
        setEditedSettings(model.settings());
}

void SettingsView::applicationEnded()
{
    --applicationsRunning;
    // Makes up for the model's signals that were passed over while the counter was above zero.
    modelSettingsChanged();
}

void SettingsView::done()
{
    // The dismiss action is optional; without one the window closes itself.
    if (dismissWindow)
        dismissWindow(identifier);
    else
        close();
}

void SettingsView::updateTexts()
{
    const QString &language = model.settings().language;
    titleLabel->setText(Strings::settingsTitle(language));
    languageLabel->setText(Strings::languageSetting(language));
    locationToggle->setText(Strings::autoNearest(language));
    locationText->setText(Strings::locationExplanation(language));
    openLocationSettings->setText(Strings::openSystemSettings(language));
    overrideLabel->setText(Strings::keepManualChoice(language));
    penaltyLabel->setText(Strings::transferPenaltySetting(language));
    penaltyText->setText(Strings::transferPenaltyExplanation(language));
    trackToggle->setText(Strings::showPlatform(language));
    launchToggle->setText(Strings::launchAtLogin(language));
    updatesToggle->setText(Strings::updatesToggle(language));
    updatesText->setText(Strings::updatesExplanation(language));
    telemetryToggle->setText(Strings::telemetryToggle(language));
    telemetryText->setText(Strings::telemetryExplanation(language));
    dataHeader->setText(Strings::dataSection(language));
    attributionText->setText(Strings::attribution(language));
    connectionsHeader->setText(Strings::connectionsSection(language));
    privacyLink->setText(Strings::privacy(language));
    termsLink->setText(Strings::terms(language));
    doneButton->setText(Strings::done(language));
    // The entries hold translated text, so a new language means filling the pickers again. The
    // selection comes from the copy, which keeps an edit that is still being applied.
    fill(overridePicker, manualChoiceMinutes, [&language](int minutes) { return Strings::minutes(minutes, language); },
        settings.manualOverrideMinutes);
    fill(penaltyPicker, Settings::transferPenaltyChoices,
        [&language](int percent) { return Strings::transferPenaltyOption(percent, language); },
        settings.transferPenaltyPercent);
    // The notices are translated too, so they are set again with the rest.
    updateLocationNotice();
    updateLoginItemNotice();
}

// Shows the copy in every control with signals blocked. Unblocked, each setter would call edit in
// the middle of the update.
void SettingsView::updateControls()
{
    fill(languagePicker, Strings::supported(), Strings::languageName, settings.language);
    {
        const QSignalBlocker overrideBlocker(overridePicker);
        const QSignalBlocker penaltyBlocker(penaltyPicker);
        overridePicker->setCurrentIndex(overridePicker->findData(settings.manualOverrideMinutes));
        penaltyPicker->setCurrentIndex(penaltyPicker->findData(settings.transferPenaltyPercent));
    }
    const std::pair<QCheckBox *, bool> toggles[] {
        {locationToggle, settings.locationOptIn},
        {trackToggle, settings.showTrackInMenuBar},
        {launchToggle, settings.launchAtLogin},
        {updatesToggle, settings.automaticUpdates},
        {telemetryToggle, settings.telemetryEnabled},
    };
    for (const auto &[box, on] : toggles) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    updateLocationNotice();
}

void SettingsView::updateLocationNotice()
{
    const LocationPermission permission = model.locationPermission();
    // Takes the switch from the copy, so the notice reacts to a click at once, before the model
    // has applied it.
    const bool shown = settings.locationOptIn && isUnusable(permission);
    const QString &language = model.settings().language;
    locationDenied->setText(permission == LocationPermission::servicesOff ? Strings::locationServicesOff(language)
                                                                          : Strings::locationDenied(language));
    locationNote->setVisible(shown);
    // Polling runs only while the notice can be seen, to notice a permission granted in the system
    // settings.
    if (shown && isVisible()) {
        // Starting a running timer would begin its interval anew, and this method is called from
        // many updates, so the next check could be put off again and again.
        if (!permissionRecheck.isActive())
            permissionRecheck.start();
    } else {
        permissionRecheck.stop();
    }
}

void SettingsView::recheckPermission()
{
    // Once the permission is usable there is nothing left to wait for. Until then the model reads
    // it again, and a change comes back through locationPermissionChanged, which hides the notice.
    if (!isUnusable(model.locationPermission())) {
        permissionRecheck.stop();
        return;
    }
    model.updateLocationPermission();
}

void SettingsView::updateLoginItemNotice()
{
    const QString &language = model.settings().language;
    const auto &loginItemNotice = model.loginItemNotice();
    // With no notice the old text stays in the label, which is hidden below.
    if (loginItemNotice)
        launchNotice->setText(*loginItemNotice == LoginItemNotice::willNotLaunch
                ? Strings::launchAtLoginWillNotLaunch(language)
                : Strings::launchAtLoginLaunchesAnyway(language));
    launchNotice->setVisible(loginItemNotice.has_value());
}

void SettingsView::updateConnections()
{
    // takeAt passes on the layout item but not its widget, so the two are deleted separately.
    while (QLayoutItem *item = connectionRows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            // Deleted later and not at once, because the rebuild may have been set off by a click
            // on the button in this very row, whose handler is then still running. Hiding and
            // detaching it takes it off the screen right away.
            row->deleteLater();
        }
        delete item;
    }
    for (const DovrelCore::Connection &connection : model.connections())
        connectionRows->addWidget(connectionRow(connection));
    // An empty list hides the whole section, header included.
    connectionsSection->setVisible(!model.connections().isEmpty());
}

} // namespace Dovrel
