/*
 * Presents a title and a notice in the tray, over D-Bus while a status notifier watcher accepts
 * the item and through QSystemTrayIcon otherwise. update() turns the stored title and notice into
 * pixmaps, tool tip and published state, and passes icon and tool tip to the fallback if there is
 * one. The answers and signals of the watcher decide which of the two is visible. The first
 * update() has to precede showFallback(), which takes its picture from m_icon.
 */
#include "Dovrel/TrayItem.h"

#include "Dovrel/MenuBarLabel.h"
#include "Dovrel/PanelWindow.h"
#include "Dovrel/StatusNotifierItem.h"
#include "Dovrel/TramSymbol.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

namespace Dovrel {

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString itemPath = u"/StatusNotifierItem"_s;
constexpr int iconSides[] = {22, 44};

// The number ends the service name after the process id, so two items in one process ask for
// different names.
int nextInstance()
{
    static int instance = 0;
    return ++instance;
}

// The label's mask centred on a square, in the colour of the desktop's text.
QImage trayImage(const MenuBarLabel::Rendering &rendering, const DovrelCore::MenuBarTitle &title, int side)
{
    std::optional<QImage> mask;
    // Both tests are needed: the content says that a badge is wanted, and the quay, which is
    // dereferenced below, may be absent. If either fails the tram is drawn.
    if (std::holds_alternative<MenuBarLabel::Image>(rendering.content) && title.quay) {
        const QSizeF tile = MenuBarLabel::badgeContent({}, *title.quay, MenuBarLabel::titleFont()).badgeRect.size();
        // Scales the longer side of the tile to the full side: a tile of 44 by 22 on side 22 gets
        // the factor 0.5 and comes out 22 by 11.
        mask = MenuBarLabel::renderBadge(*title.quay, side / std::max(tile.width(), tile.height()));
    }
    QImage source = mask ? *mask : TramSymbol::render(side, 1);
    // Makes one image pixel one painter unit, which the centring below relies on.
    source.setDevicePixelRatio(1);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QSizeF size = QSizeF(source.size());
    painter.drawImage(QPointF((side - size.width()) / 2, (side - size.height()) / 2), source);
    // Recolours everything drawn so far in one go. Clear pixels stay clear and soft edges keep
    // their alpha, so only the shape takes the text colour, read from the palette on each call.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QGuiApplication::palette().color(QPalette::WindowText));
    return image;
}

} // namespace

TrayItem::TrayItem(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_serviceName(u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(nextInstance()))
    , m_busObject(new QObject(this))
    , m_adaptor(new StatusNotifierItem(m_busObject))
{
    m_adaptor->onActivate = [this](QPoint position) { emit activated(position); };
    update();

    // Without a connection, the name or the object there is nothing a watcher could reach, so
    // watching is not even started and the fallback serves for good.
    if (!m_bus.isConnected() || !m_bus.registerService(m_serviceName)
        || !m_bus.registerObject(itemPath, m_busObject, QDBusConnection::ExportAdaptors)) {
        showFallback();
        return;
    }
    m_watcher = new QDBusServiceWatcher(watcherService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    // Listening starts before the present state is asked for, which leaves no gap in which a new
    // watcher could go unnoticed.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayItem::registerWithWatcher);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        setPublished(false);
        showFallback();
    });
    // A watcher already running sends no serviceRegistered signal, so it has to be looked for once
    // here.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(watcherService))
        registerWithWatcher();
    else
        showFallback();
}

TrayItem::~TrayItem()
{
    // Runs while the child objects still exist; the bus connection may be shared with others and
    // is left open.
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(itemPath);
        m_bus.unregisterService(m_serviceName);
    }
}

void TrayItem::setTitle(const DovrelCore::MenuBarTitle &title)
{
    // Nothing is redrawn or sent for an unchanged title, so callers may set it as often as they
    // like.
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void TrayItem::setNotice(const std::optional<QString> &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    update();
}

void TrayItem::update()
{
    const MenuBarLabel::Rendering rendering = MenuBarLabel{m_title}.rendering();
    const bool hasText = !std::holds_alternative<MenuBarLabel::Symbol>(rendering.content);

    StatusNotifierState state;
    state.title = rendering.accessibilityLabel;
    state.label = hasText ? m_title.text() : QString();
    // A new icon drops the pixmaps of the previous title, which addPixmap() would otherwise keep.
    m_icon = QIcon();
    for (const int side : iconSides) {
        const QImage image = trayImage(rendering, m_title, side);
        m_icon.addPixmap(QPixmap::fromImage(image));
        state.icons.append(DBusIconPixmap::fromImage(image));
    }
    m_toolTip = rendering.accessibilityLabel;
    state.toolTip.title = m_toolTip;
    // The notice reaches only the published tool tip; the fallback gets the title's label alone.
    state.toolTip.description = m_notice.value_or(QString());
    m_adaptor->setState(state);

    if (m_fallback) {
        m_fallback->setIcon(m_icon);
        m_fallback->setToolTip(m_toolTip);
    }
}

// Runs at start and again whenever a watcher appears, since a new watcher knows nothing of earlier
// registrations.
void TrayItem::registerWithWatcher()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(watcherService, u"/StatusNotifierWatcher"_s,
                                                             watcherService, u"RegisterStatusNotifierItem"_s)
        << m_serviceName;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // With this as the context object, the handler is dropped if the item is destroyed before the
    // answer comes.
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        if (pending->isError()) {
            setPublished(false);
            showFallback();
            return;
        }
        hideFallback();
        setPublished(true);
    });
}

void TrayItem::setPublished(bool published)
{
    // Repeated reports, such as a refusal while already unpublished, raise no signal.
    if (published == m_published)
        return;
    m_published = published;
    emit publishedOnBusChanged(published);
}

QPoint TrayItem::fallbackAnchor() const
{
    const QRect place = m_fallback->geometry();
    const QScreen *screen = QGuiApplication::screenAt(place.center());
    // An invalid rectangle or a centre on no screen gives no place to anchor to, so the pointer's
    // position is used.
    if (!place.isValid() || !screen)
        return QCursor::pos();
    return PanelWindow::anchorBeside(place, screen->geometry());
}

void TrayItem::showFallback()
{
    // Built once and reused; afterwards update() keeps its icon and tool tip current.
    if (!m_fallback) {
        m_fallback = new QSystemTrayIcon(m_icon, this);
        m_fallback->setToolTip(m_toolTip);
        connect(m_fallback, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger)
                return;
            emit activated(fallbackAnchor());
        });
    }
    m_fallback->show();
}

void TrayItem::hideFallback()
{
    if (m_fallback)
        m_fallback->hide();
}

} // namespace Dovrel
