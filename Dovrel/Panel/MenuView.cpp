/*
 * Turns the model's menu state into the panel's widgets and the clicks on them into calls on the
 * model. Each change signal of the model replaces the whole content, so no widget has to be
 * updated in place, and the callbacks must not rely on data that a rebuild may replace. Work that
 * takes time runs in coroutines which nobody awaits, so they swallow their own exceptions and the
 * click returns without waiting for the end.
 */
#include "Dovrel/Panel/MenuView.h"

#include "Dovrel/Model/AppModel.h"
#include "Dovrel/Panel/ConnectionCardView.h"
#include "Dovrel/Panel/ConnectionRowView.h"
#include "Dovrel/Panel/MenuButton.h"
#include "Dovrel/Updates/Updater.h"
#include "Dovrel/Widgets/ViewStyle.h"

#include "DovrelCore/Signal.h"
#include "DovrelCore/Strings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using DovrelCore::Strings::addConnection;

namespace Dovrel {

namespace {

// The parameters are taken by value because they live in the coroutine's frame; a reference to the
// clicked row could dangle once the refresh suspends. The pin is set first, so it is in place when
// the refresh starts.
QCoro::Task<void> pinAndRefresh(QPointer<AppModel> model, QUuid connectionID)
{
    try {
        model->store().activateManually(connectionID, model->clock().now());
        co_await model->refresh();
    } catch (...) {
    }
}

QCoro::Task<void> recordSettingsOpened(QPointer<AppModel> model)
{
    // A failed recording must not disturb the opening of the settings, so the exception ends here.
    try {
        co_await model->telemetry().record(DovrelCore::Signal::settingsOpened());
    } catch (...) {
    }
}

QLabel *paddedText(const QString &text, const QString &identifier)
{
    QLabel *label = ViewStyle::fittedText(text, ViewStyle::calloutFont(), ViewStyle::secondaryColour());
    label->setObjectName(identifier);
    label->setContentsMargins(14, 10, 14, 10);
    return label;
}

} // namespace

MenuView::MenuView(AppModel &appModel, WindowAction openWindowAction, QWidget *parent)
    : QWidget(parent)
    , model(appModel)
    , openWindow(std::move(openWindowAction))
    , rootLayout(new QVBoxLayout(this))
{
    setFixedWidth(panelWidth);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    // All three signals lead to the same full rebuild, so several in a row simply build the
    // content again.
    connect(&model, &AppModel::menuChanged, this, &MenuView::rebuild);
    connect(&model, &AppModel::settingsChanged, this, &MenuView::rebuild);
    connect(&model, &AppModel::connectionsChanged, this, &MenuView::rebuild);
    // The signals only report later changes, so the first content is built by hand.
    rebuild();
}

void MenuView::rebuild()
{
    ViewStyle::replaceWidget(rootLayout, shown, content());
    // As a window of its own the view must fit itself to the new content; inside a parent the
    // sizing is left to that parent.
    if (isWindow())
        adjustSize();
}

QWidget *MenuView::content()
{
    const DovrelCore::MenuState &menu = model.menu();
    const QString &language = model.settings().language;
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The notice and the card each bring their own divider, so a missing one leaves no stray line
    // behind.
    if (menu.notice) {
        layout->addWidget(paddedText(*menu.notice, u"notice"_s));
        layout->addWidget(ViewStyle::divider());
    }
    if (menu.card) {
        layout->addWidget(new ConnectionCardView(*menu.card, menu.isStale, language));
        layout->addWidget(ViewStyle::divider());
    }
    layout->addWidget(connectionRows());
    layout->addWidget(ViewStyle::divider());
    layout->addWidget(actionsSection());
    return widget;
}

QWidget *MenuView::connectionRows()
{
    const DovrelCore::MenuState &menu = model.menu();
    const QString &language = model.settings().language;
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    if (menu.rows.isEmpty())
        layout->addWidget(paddedText(DovrelCore::Strings::noConnections(language), u"empty-state"_s));
    // The lambda holds a copy of the row, since the list it comes from belongs to the model and
    // may be replaced before the click.
    for (const DovrelCore::ConnectionRow &row : menu.rows)
        layout->addWidget(new ConnectionRowView(row, language, [this, row] { activate(row); }));
    return section;
}

QWidget *MenuView::actionsSection()
{
    const QString &language = model.settings().language;
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(6);

    auto *add = new MenuButton(addConnection(language), u"plus"_s, [this] { open(u"add-connection"_s); });
    add->setObjectName(u"add-connection"_s);
    // At the maximum number of connections the button stays visible but disabled. A change in the
    // number rebuilds the panel, which evaluates this again.
    add->setEnabled(model.connections().size() < DovrelCore::DovrelStore::maximumConnections);
    layout->addWidget(add);

    auto *settings = new MenuButton(DovrelCore::Strings::settings(language), u"gearshape"_s,
        [this] { openSettings(); });
    settings->setObjectName(u"open-settings"_s);
    layout->addWidget(settings);

    if (Updater::isConfigured()) {
        auto *updates = new MenuButton(DovrelCore::Strings::checkForUpdates(language), u"arrow.down.circle"_s, [this] {
            // Asked for at the time of the click and checked, because the model may have no
            // updater even where updates are configured.
            if (Updater *updater = model.updater())
                updater->controller().checkForUpdates();
        });
        updates->setObjectName(u"check-for-updates"_s);
        layout->addWidget(updates);
    }

    layout->addWidget(new MenuButton(DovrelCore::Strings::quit(language), u"power"_s, [] { QApplication::quit(); }));
    return section;
}

void MenuView::activate(const DovrelCore::ConnectionRow &row)
{
    const QList<DovrelCore::Connection> &connections = model.connections();
    // The row is a snapshot from the last build, so its id is looked up among the current
    // connections before anything is pinned.
    const bool saved = std::any_of(connections.begin(), connections.end(),
        [&row](const DovrelCore::Connection &connection) { return connection.id == row.id; });
    if (saved)
        pinAndRefresh(&model, row.id);
}

void MenuView::openSettings()
{
    // Not awaited, so the window opens without waiting for the recording to finish.
    recordSettingsOpened(&model);
    open(u"settings"_s);
}

void MenuView::open(const QString &identifier)
{
    // The action runs first, so that a window it creates and shows at once is already among the
    // top-level widgets searched below.
    if (openWindow)
        openWindow(identifier);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Only top-level widgets are searched, so the panel's own button named add-connection is
        // not mistaken for the window of that name.
        if (window->objectName() == identifier && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    }
}

} // namespace Dovrel
