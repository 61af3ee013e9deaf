/*
 * Lets the user pick an origin and a destination by typing and saves the pair as a connection.
 * Typed text goes to the model's station search; the model's signals lead back to updateState,
 * which redraws icons, save button, error line and results from the stored state. A clicked result
 * goes through pick, which stores the station and writes its name into the field. Both fields
 * share one search and one result list, so `editing` remembers which field these serve, even after
 * the focus has gone elsewhere.
 */
#include "Dovrel/Windows/AddConnectionView.h"

#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Widgets/ElidedLabel.h"
#include "Dovrel/Widgets/PlainButton.h"
#include "Dovrel/Widgets/ViewStyle.h"
#include "Dovrel/Windows/BusyIndicator.h"
#include "Dovrel/Windows/RoundedPanel.h"

#include "DovrelCore/Strings.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using DovrelCore::Station;
namespace Strings = DovrelCore::Strings;

namespace Dovrel {

namespace {

// Status messages and the result list share this height, so the window does not jump as one
// replaces the other.
constexpr int resultsHeight = 120;
constexpr qreal resultsCornerRadius = 6;

QLabel *fieldLabel()
{
    QLabel *label = ViewStyle::text({}, ViewStyle::calloutFont(), ViewStyle::secondaryColour());
    // One width for both labels lines up the two fields.
    label->setFixedWidth(40);
    return label;
}

QLineEdit *searchField(const QString &identifier)
{
    auto *field = new QLineEdit;
    field->setObjectName(identifier);
    field->setClearButtonEnabled(false);
    return field;
}

QLabel *statusIcon()
{
    return ViewStyle::symbol(u"circle.dashed"_s, ViewStyle::captionFont(), ViewStyle::secondaryColour());
}

void showPicked(QLabel *icon, bool picked)
{
    if (picked)
        ViewStyle::setSymbol(icon, u"checkmark.circle.fill"_s, ViewStyle::greenColour());
    else
        ViewStyle::setSymbol(icon, u"circle.dashed"_s, ViewStyle::secondaryColour());
}

QHBoxLayout *fieldRow(QLabel *label, QLineEdit *field, QLabel *icon)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label, 0, Qt::AlignBaseline);
    row->addWidget(field, 1, Qt::AlignBaseline);
    row->addWidget(icon, 0, Qt::AlignBaseline);
    return row;
}

} // namespace

// The child widgets start without a parent and get this view as theirs when their rows join the
// main layout. The closing updateTexts fills the empty labels and buttons and, through
// updateState, builds the first results section.
AddConnectionView::AddConnectionView(AppModel &appModel, WindowAction dismissWindowAction, QWidget *parent)
    : QWidget(parent)
    , model(appModel)
    , dismissWindow(std::move(dismissWindowAction))
    , fromLabel(fieldLabel())
    , toLabel(fieldLabel())
    , originField(searchField(u"field-origin"_s))
    , destinationField(searchField(u"field-destination"_s))
    , originIcon(statusIcon())
    , destinationIcon(statusIcon())
    , resultsLayout(new QVBoxLayout)
    , errorLine(ViewStyle::wrappedText({}, ViewStyle::captionFont(), ViewStyle::redColour()))
    , cancelButton(new QPushButton)
    , saveButton(new QPushButton)
{
    setObjectName(identifier);
    setWindowTitle(title);
    setFixedWidth(windowWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    fromLabel->setBuddy(originField);
    toLabel->setBuddy(destinationField);
    layout->addLayout(fieldRow(fromLabel, originField, originIcon));
    layout->addLayout(fieldRow(toLabel, destinationField, destinationIcon));
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(4);
    layout->addLayout(resultsLayout);
    errorLine->setObjectName(u"add-error"_s);
    layout->addWidget(errorLine);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    saveButton->setObjectName(u"save-connection"_s);
    saveButton->setDefault(true);
    layout->addLayout(buttons);

    for (Field which : {Field::origin, Field::destination}) {
        field(which)->installEventFilter(this);
        // Unlike textEdited, textChanged also fires for setText, which showName relies on to
        // search for the picked name.
        connect(field(which), &QLineEdit::textChanged, this,
            [this, which](const QString &text) { textChanged(which, text); });
    }
    connect(cancelButton, &QPushButton::clicked, this, &AddConnectionView::cancel);
    connect(saveButton, &QPushButton::clicked, this, &AddConnectionView::save);
    connect(&model, &AppModel::settingsChanged, this, &AddConnectionView::updateTexts);
    connect(&model, &AppModel::searchResultsChanged, this, &AddConnectionView::updateState);
    connect(&model, &AppModel::isSearchingChanged, this, &AddConnectionView::updateState);

    updateTexts();
}

QLineEdit *AddConnectionView::field(Field which) const
{
    return which == Field::origin ? originField : destinationField;
}

// Gives a reference, so textChanged and pick can set or drop the station in place.
std::optional<Station> &AddConnectionView::picked(Field which)
{
    return which == Field::origin ? origin : destination;
}

void AddConnectionView::reset()
{
    origin.reset();
    destination.reset();
    error.reset();
    for (Field which : {Field::origin, Field::destination}) {
        // Clearing would otherwise run textChanged and start a search for each field.
        const QSignalBlocker blocker(field(which));
        field(which)->clear();
    }
    editing = Field::origin;
    // focusChanged does nothing when the field is already the current one. Forgetting the focus
    // makes the next line run it in full, even if the origin field never lost the keyboard.
    focus.reset();
    moveFocus(Field::origin);
    updateState();
}

void AddConnectionView::textChanged(Field which, const QString &text)
{
    editing = which;
    std::optional<Station> &station = picked(which);
    // A pick holds only while the text is exactly the station's name: one more letter drops it and
    // disables saving. This is also why pick must store the station before it shows the name.
    if (station && station->name != text)
        station.reset();
    model.searchStations(text);
    updateState();
}

void AddConnectionView::focusChanged(std::optional<Field> which)
{
    // When setFocus delivers its event at once, moveFocus arrives here a second time for the same
    // field; that call must not search again.
    if (which == focus)
        return;
    focus = which;
    // `editing` stays as it is, so someone who tabs from a field into the result list still picks
    // for that field.
    if (!which)
        return;
    editing = *which;
    model.searchStations(field(*which)->text());
    updateState();
}

// The focus event comes later, or not at all, while the window is not active; the state follows
// at once either way.
void AddConnectionView::moveFocus(Field which)
{
    field(which)->setFocus(Qt::OtherFocusReason);
    focusChanged(which);
}

bool AddConnectionView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup, such as the field's context menu, borrows the focus only for
        // a while. Following it would start the search anew on return.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusOut)
                focusChanged(std::nullopt);
            else
                focusChanged(watched == originField ? Field::origin : Field::destination);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The search that found the station ends before the field takes the station's name, so that
// the new text's search, for the name, is the one that runs.
void AddConnectionView::pick(const Station &station)
{
    const Field which = editing == Field::destination ? Field::destination : Field::origin;
    // `station` is the copy kept by the clicked button's connection. The updates below take that
    // button out of the list, but replaceWidget deletes it only after the event, so the reference
    // holds to the end.
    picked(which) = station;
    error.reset();
    model.clearSearch();
    showName(which, station.name);
    // A new origin leads on to the destination, unless that is already picked.
    if (which == Field::origin && !destination)
        moveFocus(Field::destination);
    updateState();
}

// A text that is already the name changes nothing, yet searches for the name all the same.
void AddConnectionView::showName(Field which, const QString &name)
{
    if (field(which)->text() == name)
        textChanged(which, name);
    else
        field(which)->setText(name);
}

void AddConnectionView::save()
{
    // Both stations are needed below, where the optionals are read without a further check.
    if (!origin || !destination)
        return;
    // Stations are told apart by id, not by name. The error then stays until a station is picked
    // or the view is shown anew; typing does not clear it.
    if (origin->id == destination->id) {
        setError(Strings::pickTwoDifferent(model.settings().language));
        return;
    }
    runSave(this, &model, *origin, *destination);
}

// Works on guarded pointers and on its own copies of the stations, since the view or the model may
// be destroyed, or the picks changed, while the save is awaited. Both pointers are checked before
// use once it resumes.
QCoro::Task<void> AddConnectionView::runSave(QPointer<AddConnectionView> view, QPointer<AppModel> model,
    Station origin, Station destination)
{
    std::optional<QString> refusal;
    try {
        refusal = co_await model->addConnection(origin, destination);
    } catch (...) {
        co_return;
    }
    if (!view || !model)
        co_return;
    // A text means the model refused the connection: it becomes the error line and the window
    // stays open with its picks. No value means success.
    if (refusal) {
        view->setError(refusal);
        co_return;
    }
    model->clearSearch();
    view->dismiss();
}

void AddConnectionView::cancel()
{
    model.clearSearch();
    dismiss();
}

void AddConnectionView::dismiss()
{
    // Without an action to hand the identifier to, the view closes itself.
    if (dismissWindow)
        dismissWindow(identifier);
    else
        close();
}

void AddConnectionView::setError(const std::optional<QString> &text)
{
    error = text;
    updateState();
}

void AddConnectionView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and must not wipe the input. A show by the program starts with an empty form.
    if (!event->spontaneous())
        reset();
}

void AddConnectionView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Reached too when the window is closed by its title bar, where cancel does not run.
    if (!event->spontaneous())
        model.clearSearch();
}

// The window is as high as its content at its width, so it also shrinks again when the error
// line goes.
bool AddConnectionView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Only a window sets its own height; inside another widget that would work against the
    // parent's layout. The wrapped error line makes the height depend on the width, hence the
    // first choice.
    if (event->type() == QEvent::LayoutRequest && isWindow())
        setFixedHeight(hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height());
    return handled;
}

void AddConnectionView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A default button answers Return by itself only in a QDialog, and this is a plain widget,
        // so the view handles the key. While a station is missing, the key does nothing.
        if (saveButton->isEnabled())
            save();
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AddConnectionView::updateTexts()
{
    const QString &language = model.settings().language;
    fromLabel->setText(Strings::from(language));
    toLabel->setText(Strings::to(language));
    for (Field which : {Field::origin, Field::destination}) {
        const QString placeholder = which == Field::origin ? Strings::searchOrigin(language)
                                                           : Strings::searchDestination(language);
        field(which)->setPlaceholderText(placeholder);
        field(which)->setAccessibleName(placeholder);
    }
    cancelButton->setText(Strings::cancel(language));
    saveButton->setText(Strings::save(language));
    // The results section holds translated texts as well and must be rebuilt in the new language.
    updateState();
}

void AddConnectionView::updateState()
{
    showPicked(originIcon, origin.has_value());
    showPicked(destinationIcon, destination.has_value());
    saveButton->setEnabled(origin && destination);
    errorLine->setText(error.value_or(QString()));
    errorLine->setVisible(error.has_value());
    // The section is built anew each time instead of being patched, so updateState may run at any
    // moment and as often as needed.
    ViewStyle::replaceWidget(resultsLayout, shownResults, results());
}

QWidget *AddConnectionView::results()
{
    const QString &language = model.settings().language;
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(ViewStyle::text(editing == Field::destination ? Strings::destinations(language)
                                                                    : Strings::departureStations(language),
        ViewStyle::captionFont(), ViewStyle::secondaryColour()));

    // Blanks at the ends do not count: "a " becomes "a", which is too short, and asks for more
    // letters.
    const QString text = field(editing)->text().trimmed();
    const auto status = [&language](QString (*message)(const QString &)) {
        return ViewStyle::text(message(language), ViewStyle::captionFont(), ViewStyle::secondaryColour());
    };
    // The order of the cases matters. A short text comes first, so results the model still holds
    // are not shown for it; the searching line appears only without results, so a list stays in
    // place while a further search runs.
    if (DovrelCore::UserPerceivedText::length(text) < 2) {
        layout->addWidget(statusBox(status(Strings::typeTwoLetters)));
    } else if (model.isSearching() && model.searchResults().isEmpty()) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new BusyIndicator, 0, Qt::AlignVCenter);
        row->addWidget(status(Strings::searching), 0, Qt::AlignVCenter);
        row->addStretch();
        layout->addWidget(statusBox(line));
    } else if (!model.searchResults().isEmpty()) {
        layout->addWidget(resultList());
    } else {
        layout->addWidget(statusBox(status(Strings::noStations)));
    }
    return section;
}

QWidget *AddConnectionView::statusBox(QWidget *content)
{
    auto *box = new QWidget;
    box->setFixedHeight(resultsHeight);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Takes up the spare height, so the message stays at the top of the box.
    layout->addStretch();
    return box;
}

QWidget *AddConnectionView::resultList()
{
    auto *list = new QWidget;
    list->setObjectName(u"station-results"_s);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    for (const Station &station : model.searchResults()) {
        auto *button = new PlainButton;
        button->setObjectName(u"station-result"_s);
        // PlainButton paints no text of its own. The label below shows the name, cut to the row,
        // while the button keeps it whole.
        button->setText(station.displayName);
        button->setHoverHighlight(true);
        button->row()->setContentsMargins(8, 4, 8, 4);
        auto *label = new ElidedLabel(station.displayName);
        label->setFont(ViewStyle::calloutFont());
        button->row()->addWidget(label, 1);
        // Captures the station by value, as the model's results may change while the button is
        // still there.
        connect(button, &QAbstractButton::clicked, this, [this, station] { pick(station); });
        layout->addWidget(button);
    }
    // The list is stretched to the height of the scroll area, so without this a few rows would
    // spread out over it.
    layout->addStretch();

    auto *scroll = new QScrollArea;
    // Keeps the scroll area out of the Tab order and lets a click on it leave the focus in the
    // field.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rows never need to scroll sideways, since ElidedLabel cuts long names to the width there is.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Both would cover the panel's fill; setting the widget switches the list's fill on.
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *panel = new RoundedPanel(scroll, ViewStyle::hoverFill(), resultsCornerRadius);
    panel->setFixedHeight(resultsHeight);
    return panel;
}

} // namespace Dovrel
