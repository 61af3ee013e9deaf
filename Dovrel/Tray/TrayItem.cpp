/*
 * Shows one tray item in either of two ways, as a D-Bus object announced to the status notifier
 * watcher or as a QSystemTrayIcon, and switches between them as the watcher comes, goes or
 * refuses. The setters, a palette change and a colour scheme change lead to update(), which
 * rebuilds icon, texts and state and hands them to both ways. The constructor runs update() before
 * it publishes or shows anything, because the fallback is created from the icon and tool tip
 * stored there.
 */
#include "Dovrel/Tray/TrayItem.h"

#include "Dovrel/Panel/PanelWindow.h"
#include "Dovrel/Tray/DesktopColourScheme.h"
#include "Dovrel/Tray/MenuBarLabel.h"
#include "Dovrel/Tray/StatusNotifierItem.h"
#include "Dovrel/Tray/TramSymbol.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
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
const QString themedIconName = u"dovrel-symbolic"_s;
constexpr int iconSides[] = {22, 44};
// The halo is one pixel wide on the smallest icon and grows with the icon.
constexpr int haloWidthPerSide = 22;

// Counts from 1 within the process. Joined with the process id it keeps the service names of
// several items apart, as a bus name has one owner at a time.
int nextInstance()
{
    static int instance = 0;
    return ++instance;
}

// The icon folder beside the program as installed (in libexec/dovrel/) or as built, so that a host
// finds the themed icon where it is not installed for the whole system.
QString iconThemePath()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // The first folder that holds the icon's own file wins. An icons folder without that file is
    // passed over, and if neither has it the path stays empty.
    for (const QString &candidate : {u"../../share/icons"_s, u"../share/icons"_s}) {
        const QString folder = QDir::cleanPath(program.filePath(candidate));
        if (QFileInfo::exists(folder + u"/hicolor/symbolic/apps/"_s + themedIconName + u".svg"_s))
            return folder;
    }
    return {};
}

struct Ink {
    QColor body;
    QColor halo;
};

// Hosts do not tell the colour of their panel: it is taken to follow the desktop's colour scheme,
// else the palette's window colour. The halo in the opposite colour keeps the icon legible on a
// panel that goes the other way.
Ink inkFor(DesktopColourScheme::Preference preference, const QPalette &palette)
{
    // The palette counts only when the desktop states no preference. Lightness runs from 0 to 255,
    // so below 128 is the darker half and gets light ink.
    const bool darkPanel = preference == DesktopColourScheme::Preference::none
        ? palette.color(QPalette::Window).lightness() < 128
        : preference == DesktopColourScheme::Preference::dark;
    const QColor light(0xf2, 0xf2, 0xf2);
    const QColor dark(0x1e, 0x1e, 0x1e);
    return darkPanel ? Ink{light, dark} : Ink{dark, light};
}

// Keeps the mask's alpha and replaces its colour: SourceIn paints the fill only as strongly as the
// pixel beneath is opaque. The work is done on a separate image, so one mask can be tinted twice,
// for halo and body.
QImage tinted(const QImage &mask, const QColor &colour)
{
    QImage image = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

// The mask in the ink's colour over its outline in the halo's colour.
void paintInked(QPainter &painter, QPointF origin, const QImage &mask, const Ink &ink, int haloWidth)
{
    const QImage halo = tinted(mask, ink.halo);
    // Stamping the halo at every offset in the square thickens the outline by haloWidth pixels on
    // each side: width 1 takes 9 stamps, width 2 takes 25. The body must come last, or the halo
    // would cover it.
    for (int dx = -haloWidth; dx <= haloWidth; ++dx) {
        for (int dy = -haloWidth; dy <= haloWidth; ++dy)
            painter.drawImage(origin + QPointF(dx, dy), halo);
    }
    painter.drawImage(origin, tinted(mask, ink.body));
}

// The track's badge, or else the tram, centred on a square with room for the halo around it.
QImage trayImage(const std::optional<QString> &badgeTrack, int side, const Ink &ink)
{
    // Side 22 gives a halo of 1 and an inner side of 20; side 44 gives 2 and 40. The lower bound
    // of 1 keeps a halo on sides below 22, where the division yields 0.
    const int haloWidth = std::max(1, side / haloWidthPerSide);
    const int inner = side - 2 * haloWidth;
    std::optional<QImage> mask;
    if (badgeTrack) {
        const QSizeF tile = MenuBarLabel::badgeContent({}, *badgeTrack, MenuBarLabel::titleFont()).badgeRect.size();
        // Dividing by the longer side of the tile makes the whole badge fit into the inner square
        // with its proportions kept. A tile of 25 by 20 in an inner side of 20 gets the factor
        // 0.8.
        mask = MenuBarLabel::renderBadge(*badgeTrack, inner / std::max(tile.width(), tile.height()));
    }
    QImage source = mask ? *mask : TramSymbol::render(inner, 1);
    // Positions below are counted in pixels. With another ratio the painter would draw the source
    // at a different size from the one source.size() reports, and it would sit off centre.
    source.setDevicePixelRatio(1);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QSizeF size = QSizeF(source.size());
    paintInked(painter, QPointF((side - size.width()) / 2, (side - size.height()) / 2), source, ink, haloWidth);
    return image;
}

} // namespace

// The adaptor hangs on a plain child object, which is what gets exported, so the bus sees the
// adaptor's interface and not this class. The filter on the application object is needed to hear
// of palette changes.
TrayItem::TrayItem(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_serviceName(u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(nextInstance()))
    , m_busObject(new QObject(this))
    , m_adaptor(new StatusNotifierItem(m_busObject))
    , m_colourScheme(new DesktopColourScheme(bus, this))
    , m_iconThemePath(iconThemePath())
{
    m_adaptor->onActivate = [this](QPoint position) { emit activated(position); };
    connect(m_colourScheme, &DesktopColourScheme::changed, this, &TrayItem::update);
    qApp->installEventFilter(this);
    update();

    // The tests run in order and stop at the first failure. After a failure no watcher is created,
    // so this item remains a plain tray icon for its whole life.
    if (!m_bus.isConnected() || !m_bus.registerService(m_serviceName)
        || !m_bus.registerObject(itemPath, m_busObject, QDBusConnection::ExportAdaptors)) {
        showFallback();
        return;
    }
    m_watcher = new QDBusServiceWatcher(watcherService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    // Connected before the check below, so that a watcher starting in between is not missed.
    // Should both lead to a registration, setPublished() still signals just once.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayItem::registerWithWatcher);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // The name and object stay on the bus, so a watcher that comes back only needs
        // registerWithWatcher() again.
        setPublished(false);
        showFallback();
    });
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(watcherService))
        registerWithWatcher();
    else
        showFallback();
}

TrayItem::~TrayItem()
{
    // Copies of a QDBusConnection share one connection, which can outlive this item, so the name
    // and path are given back explicitly.
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(itemPath);
        m_bus.unregisterService(m_serviceName);
    }
}

void TrayItem::setTitle(const DovrelCore::MenuBarTitle &title)
{
    // An equal title returns early, which spares redrawing the icons and pushing the state again.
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
    const bool badged = std::holds_alternative<MenuBarLabel::Image>(rendering.content);
    // The quay is optional even when the label is an image; without one, trayImage() draws the
    // tram.
    const std::optional<QString> badgeTrack = badged ? m_title.quay : std::nullopt;
    const Ink ink = inkFor(m_colourScheme->preference(), QGuiApplication::palette());

    StatusNotifierState state;
    state.title = rendering.accessibilityLabel;
    state.label = hasText ? m_title.text() : QString();
    // A badge is sent without an icon name, as a host that prefers names to pixmaps would
    // otherwise show the tram in its place.
    state.iconName = badged ? QString() : themedIconName;
    state.iconThemePath = m_iconThemePath;
    // Started afresh because addPixmap() adds to what the icon already holds, and old pictures
    // would pile up.
    m_icon = QIcon();
    for (const int side : iconSides) {
        const QImage image = trayImage(badgeTrack, side, ink);
        m_icon.addPixmap(QPixmap::fromImage(image));
        state.icons.append(DBusIconPixmap::fromImage(image));
    }
    m_toolTip = rendering.accessibilityLabel;
    state.toolTip.title = m_toolTip;
    state.toolTip.description = m_notice.value_or(QString());
    m_adaptor->setState(state);

    // The fallback exists only once it has been needed. It is refreshed even while hidden, so it
    // is up to date when shown again.
    if (m_fallback) {
        m_fallback->setIcon(m_icon);
        m_fallback->setToolTip(m_toolTip);
    }
}

bool TrayItem::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application sees the events of other objects too, hence the test of the
    // receiver. The event is passed on, not swallowed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

// Asks without blocking. Until the answer arrives the fallback stays as it was, so the item does
// not vanish while the watcher is slow.
void TrayItem::registerWithWatcher()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(watcherService, u"/StatusNotifierWatcher"_s,
                                                             watcherService, u"RegisterStatusNotifierItem"_s)
        << m_serviceName;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        // Deleted later because this runs inside the object's own signal.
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
    if (published == m_published)
        return;
    // Stored before the signal, so that a slot asking isPublishedOnBus() gets the new value.
    m_published = published;
    emit publishedOnBusChanged(published);
}

// Needs m_fallback to exist, which holds because only its own click handler calls this. Where the
// platform gives no usable geometry, the pointer stands in, being close to the icon just clicked.
QPoint TrayItem::fallbackAnchor() const
{
    const QRect place = m_fallback->geometry();
    const QScreen *screen = QGuiApplication::screenAt(place.center());
    if (!place.isValid() || !screen)
        return QCursor::pos();
    return PanelWindow::anchorBeside(place, screen->geometry());
}

void TrayItem::showFallback()
{
    // Created and connected on first need and then kept; hiding and showing reuse it, so a click
    // is never connected twice.
    if (!m_fallback) {
        m_fallback = new QSystemTrayIcon(m_icon, this);
        m_fallback->setToolTip(m_toolTip);
        connect(m_fallback, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a plain click opens the panel; double clicks, middle clicks and menu requests
            // are ignored.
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
