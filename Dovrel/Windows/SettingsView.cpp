/*
 * Builds the settings form and keeps an editable copy of the model's settings. A control's change
 * goes through edit into setEditedSettings, which updates the copy and the controls and starts a
 * coroutine that applies the value to the model. Signals from the model refresh the texts, notices
 * and connection rows. A count of running applications decides when the copy may follow the model
 * again. Showing the window loads the current state, and a timer rechecks the location permission
 * while its notice is visible.
 */
#include "Dovrel/Windows/SettingsView.h"

#include "Dovrel/Links/LinkOpener.h"
#include "Dovrel/Links/WebLinks.h"
#include "Dovrel/Location/LocationSettingsPage.h"
#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Widgets/ElidedLabel.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Widgets/ViewStyle.h"
#include "Dovrel/Windows/Picker.h"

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

constexpr int sectionPadding = 12;

bool isUnusable(LocationPermission permission)
{
    return permission == LocationPermission::denied || permission == LocationPermission::servicesOff;
}

// Texts as high as their lines and no higher, so that the form's scroll range ends with its last section.
QLabel *caption(const QColor &colour = ViewStyle::secondaryColour())
{
    return ViewStyle::fitToText(ViewStyle::text({}, ViewStyle::captionFont(), colour));
}

QCheckBox *toggle(const QString &identifier)
{
    auto *box = new QCheckBox;
    box->setObjectName(identifier);
    return box;
}

QComboBox *picker(const QString &identifier)
{
    auto *box = new Picker;
    box->setObjectName(identifier);
    // The size hint follows the entries when they are replaced, which shareWidth needs after a
    // change of language.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Pickers in one box line up: each is as wide as the widest of them.
void shareWidth(std::initializer_list<QComboBox *> pickers)
{
    // Measured from size hints, which a fixed width set earlier does not affect, so the pickers
    // can also shrink after a language change. Hints of 80 and 110 make both 110 wide.
    int width = 0;
    for (const QComboBox *box : pickers)
        width = std::max(width, box->sizeHint().width());
    for (QComboBox *box : pickers)
        box->setFixedWidth(width);
}

// One box of the form, with its header above it when it has one.
struct FormSection {
    // The outer widget, header included; hiding it hides the whole section.
    QWidget *widget;
    // The layout inside the frame, where the section's rows go.
    QVBoxLayout *box;
};

FormSection formSection(QLabel *header = nullptr)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (header) {
        // The same side padding as the box below, so the header lines up with the box's contents.
        header->setContentsMargins(sectionPadding, 0, sectionPadding, 0);
        layout->addWidget(header);
    }
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(sectionPadding, 10, sectionPadding, 10);
    box->setSpacing(8);
    layout->addWidget(frame);
    return {widget, box};
}

// The label takes what the picker leaves of the row, on a second line if need be; it names the
// picker to screen readers.
QHBoxLayout *pickerRow(QLabel *label, QComboBox *box)
{
    label->setBuddy(box);
    auto *row = new QHBoxLayout;
    row->addWidget(ViewStyle::fitToText(label), 1);
    row->addWidget(box, 0, Qt::AlignVCenter);
    return row;
}

// Fills the picker with one entry per value, keeping the selection on `selected`, without
// reporting a change.
template<typename Values, typename Title>
void fill(QComboBox *box, const Values &values, const Title &title, const QVariant &selected)
{
    // Clearing, adding and selecting each can emit currentIndexChanged, whose handler would store
    // a passing value as if the user had chosen it.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto &value : values)
        box->addItem(title(value), QVariant::fromValue(value));
    // The entry is found by its stored value, not by its text. A value that is not in the list
    // gives -1, which leaves the picker without a selection.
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

    // Must come before the connections and updates below, since those functions use the widgets it
    // creates.
    build();

    connect(&model, &AppModel::settingsChanged, this, &SettingsView::modelSettingsChanged);
    connect(&model, &AppModel::connectionsChanged, this, &SettingsView::updateConnections);
    connect(&model, &AppModel::locationPermissionChanged, this, &SettingsView::updateLocationNotice);
    connect(&model, &AppModel::loginItemNoticeChanged, this, &SettingsView::updateLoginItemNotice);
    // Fills the override and penalty pickers, so it must precede updateControls, which looks up
    // the selected entries in them.
    updateTexts();
    updateControls();
    updateConnections();
}

void SettingsView::build()
{
    // The widgets start without text; updateTexts supplies it, both now and after each change of
    // the model's settings.
    titleLabel = ViewStyle::text({}, ViewStyle::headlineFont(), ViewStyle::primaryColour());
    languageLabel = ViewStyle::text({}, ViewStyle::bodyFont(), ViewStyle::primaryColour());
    languagePicker = picker(u"picker-language"_s);
    locationToggle = toggle(u"toggle-location"_s);
    locationText = caption();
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

    const FormSection language = formSection();
    language.box->addLayout(pickerRow(languageLabel, languagePicker));
    formLayout->addWidget(language.widget);

    const FormSection behaviour = formSection();
    behaviour.box->addWidget(locationToggle);
    behaviour.box->addWidget(locationText);
    behaviour.box->addWidget(locationNote);
    behaviour.box->addLayout(pickerRow(overrideLabel, overridePicker));
    behaviour.box->addLayout(pickerRow(penaltyLabel, penaltyPicker));
    behaviour.box->addWidget(penaltyText);
    behaviour.box->addWidget(trackToggle);
    behaviour.box->addWidget(launchToggle);
    behaviour.box->addWidget(launchNotice);
    formLayout->addWidget(behaviour.widget);

    const FormSection updates = formSection();
    updates.box->addWidget(updatesToggle);
    updates.box->addWidget(updatesText);
    formLayout->addWidget(updates.widget);

    const FormSection telemetry = formSection();
    telemetry.box->addWidget(telemetryToggle);
    telemetry.box->addWidget(telemetryText);
    formLayout->addWidget(telemetry.widget);

    dataHeader = ViewStyle::text({}, ViewStyle::captionFont(), ViewStyle::secondaryColour());
    const FormSection data = formSection(dataHeader);
    data.box->addWidget(attributionBlock());
    formLayout->addWidget(data.widget);

    connectionsHeader = ViewStyle::text({}, ViewStyle::captionFont(), ViewStyle::secondaryColour());
    const FormSection connections = formSection(connectionsHeader);
    // Kept so that updateConnections can hide header and box together when there are no
    // connections.
    connectionsSection = connections.widget;
    connectionRows = connections.box;
    connectionRows->setSpacing(4);
    formLayout->addWidget(connectionsSection);
    // Takes up spare height, so the sections stay together at the top when the window is taller
    // than the form.
    formLayout->addStretch();

    auto *scroll = new QScrollArea;
    // The form takes the width of the scroll area, so with the horizontal bar off the texts have
    // to fit that width rather than run past it.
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

    saveFailure = ViewStyle::wrappedText({}, ViewStyle::captionFont(), ViewStyle::redColour());
    saveFailure->setObjectName(u"settings-error"_s);
    saveFailure->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(titleLabel);
    layout->addWidget(scroll, 1);
    layout->addWidget(saveFailure);
    layout->addLayout(footer);

    connect(languagePicker, &QComboBox::currentIndexChanged, this, [this] {
        // The entry's stored value is read, not its index or translated title. Capturing it by
        // reference is sound because edit runs the change before it returns.
        const QString code = languagePicker->currentData().toString();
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
    // Ties a check box to one bool member of the settings. The member pointer is captured by value
    // because the connection lives on after build has returned.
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

QWidget *SettingsView::locationNotice()
{
    auto *note = new QWidget;
    auto *layout = new QVBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    locationDenied = caption(ViewStyle::orangeColour());
    locationDenied->setObjectName(u"location-denied"_s);
    openLocationSettings = new QPushButton;
    openLocationSettings->setObjectName(u"open-location-settings"_s);
    openLocationSettings->setAutoDefault(false);
    // Looked up once, while the form is built; without a settings page to open, the notice is text
    // alone.
    openLocationSettings->setVisible(LocationSettingsPage::find().has_value());
    connect(openLocationSettings, &QPushButton::clicked, this,
        [] { LinkOpener::open(LinkOpener::locationSettingsURL()); });
    layout->addWidget(locationDenied);
    layout->addWidget(openLocationSettings, 0, Qt::AlignLeft);
    // Hidden until updateLocationNotice finds both the opt-in and an unusable permission.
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
    // The button's text is just a glyph, so screen readers are given the connection it belongs to.
    remove->setAccessibleName(connection.name());
    ViewStyle::setTextColour(remove, ViewStyle::redColour());
    // The connection is captured by value, so the click does not depend on a reference into the
    // model's list, which may have changed since.
    connect(remove, &QToolButton::clicked, this, [this, connection] { runRemove(this, &model, connection); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. The state is loaded when the application itself shows the window.
    if (!event->spontaneous())
        load();
}

void SettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Mirrors showEvent: being minimised leaves the timer alone, while being hidden by the
    // application stops it.
    if (!event->spontaneous())
        permissionRecheck.stop();
}

void SettingsView::keyPressEvent(QKeyEvent *event)
{
    // As a plain widget the window gets no default button handling from Qt, so Return is turned
    // into Done here. It arrives when the focused child has left the key unhandled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::load()
{
    model.updateLocationPermission();
    // The notice is worked out from what the settings ask for and what the login item reports at
    // this moment, so it is renewed each time the window is opened.
    model.setLoginItemNotice(AshvarneLoginItem::LoginItemReconciler::notice(model.settings().launchAtLogin,
        model.loginItem().currentStatus()));
    updateLoginItemNotice();
    if (!loaded) {
        // Set before the copy is taken: an application that finishes at once calls
        // modelSettingsChanged, which follows the model only after loading.
        loaded = true;
        setEditedSettings(model.settings());
    }
    // Needs the loaded copy for the opt-in. On reopening, the copy may be unchanged and
    // setEditedSettings not run, so this call is what starts the timer again.
    updateLocationNotice();
}

void SettingsView::edit(const std::function<void(Settings &)> &change)
{
    // The change is made on a second copy so that setEditedSettings can compare old and new.
    // Changed in place, the two would be equal and nothing would be applied.
    Settings edited = settings;
    change(edited);
    setEditedSettings(edited);
}

void SettingsView::setEditedSettings(const Settings &value)
{
    // Ends the round trip from copy to model and back: once the model returns the value the copy
    // already holds, no further application starts.
    if (value == settings)
        return;
    settings = value;
    // Brings the controls in line when the value came from the model and not from a click. Their
    // signals are blocked there, so this does not lead back into edit.
    updateControls();
    // Counted before the start, because the coroutine may finish without suspending and count down
    // inside the call. The count then goes 0, 1, 0; counted afterwards it would pass through -1
    // and the copy would miss the model's value.
    ++applicationsRunning;
    runApply(this, &model, settings);
}

QCoro::Task<void> SettingsView::runApply(QPointer<SettingsView> view, QPointer<AppModel> model, Settings settings)
{
    std::optional<QString> failure;
    // The exception is caught so that applicationEnded is still reached. Otherwise the count would
    // stay above zero and the copy would stop following the model.
    try {
        failure = co_await model->applySettings(settings);
    } catch (...) {
    }
    // The window may have been destroyed during the wait; the guarded pointer is null then and
    // there is nothing left to update.
    if (view)
        view->applicationEnded(failure);
}

// Leaves the count of running applications alone, since connections are not part of the settings
// copy. The rows are rebuilt by updateConnections when the model reports a change.
QCoro::Task<void> SettingsView::runRemove(QPointer<SettingsView> view, QPointer<AppModel> model,
    DovrelCore::Connection connection)
{
    std::optional<QString> failure;
    try {
        failure = co_await model->removeConnection(connection);
    } catch (...) {
    }
    if (view)
        view->showSaveFailure(failure);
}

// While applications of this window are still running, the model passes through their values
// in whatever order they finish; taking one of those back into the copy would undo a later
// change. The copy follows the model once they have all ended.
void SettingsView::modelSettingsChanged()
{
    // Done even while applications run, because the texts follow the model's language and not the
    // copy's.
    updateTexts();
    // With two quick changes the count is 2. The first to finish lowers it to 1 and the model's
    // value is passed over; the second lowers it to 0 and the copy takes the model's value.
    if (loaded && applicationsRunning == 0)
        setEditedSettings(model.settings());
}

// A change that was not stored is not applied either: the copy goes back to the model's value.
void SettingsView::applicationEnded(const std::optional<QString> &failure)
{
    // Lowered first, since modelSettingsChanged below follows the model only at zero.
    --applicationsRunning;
    // Success arrives as an empty value, which also clears the message of an earlier failure.
    showSaveFailure(failure);
    modelSettingsChanged();
}

void SettingsView::showSaveFailure(const std::optional<QString> &failure)
{
    saveFailure->setText(failure.value_or(QString()));
    saveFailure->setVisible(failure.has_value());
}

void SettingsView::done()
{
    // An empty action is allowed; the window then closes itself.
    if (dismissWindow)
        dismissWindow(identifier);
    else
        close();
}

void SettingsView::updateTexts()
{
    // Taken from the model, so a newly picked language shows in the texts once the model has
    // accepted it.
    const QString &language = model.settings().language;
    titleLabel->setText(Strings::settingsTitle(language));
    languageLabel->setText(Strings::languageSetting(language));
    locationToggle->setText(Strings::autoNearest(language));
    locationText->setText(Strings::locationExplanation(language));
    // Read back from the label, so it must follow the line that sets the label's text.
    locationToggle->setAccessibleDescription(locationText->text());
    openLocationSettings->setText(Strings::openSystemSettings(language));
    overrideLabel->setText(Strings::keepManualChoice(language));
    penaltyLabel->setText(Strings::transferPenaltySetting(language));
    penaltyText->setText(Strings::transferPenaltyExplanation(language));
    penaltyPicker->setAccessibleDescription(penaltyText->text());
    trackToggle->setText(Strings::showPlatform(language));
    launchToggle->setText(Strings::launchAtLogin(language));
    updatesToggle->setText(Strings::updatesToggle(language));
    updatesText->setText(Strings::updatesExplanation(language));
    updatesToggle->setAccessibleDescription(updatesText->text());
    telemetryToggle->setText(Strings::telemetryToggle(language));
    telemetryText->setText(Strings::telemetryExplanation(language));
    telemetryToggle->setAccessibleDescription(telemetryText->text());
    dataHeader->setText(Strings::dataSection(language));
    attributionText->setText(Strings::attribution(language));
    connectionsHeader->setText(Strings::connectionsSection(language));
    privacyLink->setText(Strings::privacy(language));
    termsLink->setText(Strings::terms(language));
    doneButton->setText(Strings::done(language));
    // The entries carry translated titles, so both pickers are refilled for each language. The
    // selection comes from the copy, which keeps a choice that is still being stored.
    fill(overridePicker, manualChoiceMinutes, [&language](int minutes) { return Strings::minutes(minutes, language); },
        settings.manualOverrideMinutes);
    fill(penaltyPicker, Settings::transferPenaltyChoices,
        [&language](int percent) { return Strings::transferPenaltyOption(percent, language); },
        settings.transferPenaltyPercent);
    // Comes after both fills, because the widths depend on the new titles.
    shareWidth({overridePicker, penaltyPicker});
    updateLocationNotice();
    updateLoginItemNotice();
}

void SettingsView::updateControls()
{
    fill(languagePicker, Strings::supported(), Strings::languageName, settings.language);
    {
        // Selecting an entry from code would otherwise reach the change handlers and start another
        // edit.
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
        // Lives for one pass of the loop, so each box can send signals again as soon as it has
        // been set.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    updateLocationNotice();
}

void SettingsView::updateLocationNotice()
{
    const LocationPermission permission = model.locationPermission();
    // The opt-in comes from the copy, so the notice reacts to the switch at once, without waiting
    // for the model.
    const bool shown = settings.locationOptIn && isUnusable(permission);
    const QString &language = model.settings().language;
    locationDenied->setText(permission == LocationPermission::servicesOff ? Strings::locationServicesOff(language)
                                                                          : Strings::locationDenied(language));
    locationNote->setVisible(shown);
    if (shown && isVisible()) {
        // Starting a running QTimer begins its interval anew, so frequent updates could keep
        // putting off the next check.
        if (!permissionRecheck.isActive())
            permissionRecheck.start();
    } else {
        permissionRecheck.stop();
    }
}

void SettingsView::recheckPermission()
{
    // Once the permission is usable there is nothing to wait for. Until then each tick asks the
    // model again, and a change comes back through locationPermissionChanged to
    // updateLocationNotice.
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
    // Without a notice the old text stays, unseen, because the label is hidden below.
    if (loginItemNotice)
        launchNotice->setText(*loginItemNotice == LoginItemNotice::willNotLaunch
                ? Strings::launchAtLoginWillNotLaunch(language)
                : Strings::launchAtLoginLaunchesAnyway(language));
    launchNotice->setVisible(loginItemNotice.has_value());
}

void SettingsView::updateConnections()
{
    while (QLayoutItem *item = connectionRows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Hidden and detached at once, so an old row does not show beside the new ones before
            // it is deleted.
            row->hide();
            row->setParent(nullptr);
            // The update can be set off by a click on this very row's delete button, so the row
            // must survive until control returns to the event loop.
            row->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting it frees the layout's entry, not the
        // widget.
        delete item;
    }
    for (const DovrelCore::Connection &connection : model.connections())
        connectionRows->addWidget(connectionRow(connection));
    // With no connections the header would stand above an empty box, so the whole section goes.
    connectionsSection->setVisible(!model.connections().isEmpty());
}

} // namespace Dovrel
