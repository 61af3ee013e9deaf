/*
 * Presents the tray item to panels as a D-Bus adaptor. setState replaces the whole state and
 * announces parts that differ, after which hosts read the properties from the stored copy. Clicks
 * travel the other way, through Activate to the callback. The streaming operators fix the wire
 * layout of the icon and tooltip structures, and the constructor registers those types with Qt
 * D-Bus.
 */
#include "Dovrel/Tray/StatusNotifierItem.h"

#include <QDBusMetaType>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Dovrel {

DBusIconPixmap DBusIconPixmap::fromImage(const QImage &image)
{
    // Gives each pixel one 32-bit value with its colours not multiplied by alpha, whatever format
    // came in, which the loop below depends on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Four bytes to a pixel, so 22 by 22 takes 1936. Widening the first factor keeps the product
    // from overflowing int.
    DBusIconPixmap pixmap{argb.width(), argb.height(), QByteArray(qsizetype(argb.width()) * argb.height() * 4, '\0')};
    char *out = pixmap.bytes.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        // Big-endian order puts the bytes down as alpha, red, green, blue on any machine.
        for (int x = 0; x < argb.width(); ++x, out += 4)
            qToBigEndian(line[x], out);
    }
    return pixmap;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusIconPixmap &pixmap)
{
    argument.beginStructure();
    // The order of the fields makes the D-Bus signature (iiay), so the reading operator has to
    // take them in the same order.
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusIconPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusToolTip &toolTip)
{
    argument.beginStructure();
    // On the bus this is (sa(iiay)ss); the nested icons go through the pixmap operator.
    argument << toolTip.iconName << toolTip.icons << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.icons >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

// Static, so code that only reads these types can register them without making an item; repeating
// the call does no harm.
void StatusNotifierItem::registerTypes()
{
    qDBusRegisterMetaType<DBusIconPixmap>();
    qDBusRegisterMetaType<DBusIconPixmaps>();
    qDBusRegisterMetaType<DBusToolTip>();
}

StatusNotifierItem::StatusNotifierItem(QObject *object)
    : QDBusAbstractAdaptor(object)
{
    registerTypes();
}

void StatusNotifierItem::setState(const StatusNotifierState &state)
{
    // The new state is stored before any signal goes out, so whoever reads a property in response
    // gets the new value.
    const StatusNotifierState previous = std::exchange(m_state, state);
    if (previous.title != state.title)
        emit NewTitle();
    if (previous.icons != state.icons || previous.iconName != state.iconName)
        emit NewIcon();
    if (previous.toolTip != state.toolTip)
        emit NewToolTip();
    // The label doubles as its own width guide, in line with the guide property, which also reads
    // label.
    if (previous.label != state.label)
        emit XAyatanaNewLabel(state.label, state.label);
}

QString StatusNotifierItem::category() const
{
    return u"ApplicationStatus"_s;
}

QString StatusNotifierItem::id() const
{
    return u"dovrel"_s;
}

QString StatusNotifierItem::title() const
{
    return m_state.title;
}

QString StatusNotifierItem::status() const
{
    return u"Active"_s;
}

int StatusNotifierItem::windowId() const
{
    return 0;
}

QString StatusNotifierItem::iconName() const
{
    return m_state.iconName;
}

DBusIconPixmaps StatusNotifierItem::iconPixmap() const
{
    return m_state.icons;
}

QString StatusNotifierItem::iconThemePath() const
{
    return m_state.iconThemePath;
}

QString StatusNotifierItem::noIconName() const
{
    return {};
}

DBusIconPixmaps StatusNotifierItem::noIconPixmap() const
{
    return {};
}

DBusToolTip StatusNotifierItem::toolTip() const
{
    return m_state.toolTip;
}

bool StatusNotifierItem::itemIsMenu() const
{
    // Tells hosts that a primary click should call Activate and not ask for a menu.
    return false;
}

QDBusObjectPath StatusNotifierItem::menu() const
{
    return QDBusObjectPath(u"/NO_DBUSMENU"_s);
}

QString StatusNotifierItem::label() const
{
    return m_state.label;
}

void StatusNotifierItem::Activate(int x, int y)
{
    // Calling an empty std::function would throw, so clicks are ignored until a callback is set.
    if (onActivate)
        onActivate(QPoint(x, y));
}

// Does nothing, but being a slot it lets a host's call succeed where a missing method would return
// a D-Bus error.
void StatusNotifierItem::SecondaryActivate(int, int) {}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    Activate(x, y);
}

void StatusNotifierItem::Scroll(int, const QString &) {}

} // namespace Dovrel
