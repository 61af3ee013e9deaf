#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace Dovrel {

// One icon size on the bus: ARGB32 pixels in network byte order.
struct DBusIconPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static DBusIconPixmap fromImage(const QImage &image);
    bool operator==(const DBusIconPixmap &) const = default;
};
using DBusIconPixmaps = QList<DBusIconPixmap>;

struct DBusToolTip {
    QString iconName;
    DBusIconPixmaps icons;
    QString title;
    QString description;
    bool operator==(const DBusToolTip &) const = default;
};

QDBusArgument &operator<<(QDBusArgument &argument, const DBusIconPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusIconPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusToolTip &toolTip);

// What the item shows; each part is announced on the bus when it changes. A host that knows the
// icon name draws the themed icon and may leave the pixmaps aside.
struct StatusNotifierState {
    QString title;
    QString label;
    QString iconName;
    QString iconThemePath;
    DBusIconPixmaps icons;
    DBusToolTip toolTip;
    bool operator==(const StatusNotifierState &) const = default;
};

// The tray item's interface on the session bus, for panels that host status notifier items.
class StatusNotifierItem : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(Dovrel::DBusIconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString OverlayIconName READ noIconName)
    Q_PROPERTY(Dovrel::DBusIconPixmaps OverlayIconPixmap READ noIconPixmap)
    Q_PROPERTY(QString AttentionIconName READ noIconName)
    Q_PROPERTY(Dovrel::DBusIconPixmaps AttentionIconPixmap READ noIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ noIconName)
    Q_PROPERTY(Dovrel::DBusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ label)

public:
    static void registerTypes();

    explicit StatusNotifierItem(QObject *object);

    void setState(const StatusNotifierState &state);
    // Called for a click that opens the panel, with the host's position hint in screen pixels.
    std::function<void(QPoint)> onActivate;

    QString category() const;
    QString id() const;
    QString title() const;
    QString status() const;
    int windowId() const;
    QString iconName() const;
    DBusIconPixmaps iconPixmap() const;
    QString iconThemePath() const;
    // The item has no overlay, attention icon or attention movie.
    QString noIconName() const;
    DBusIconPixmaps noIconPixmap() const;
    DBusToolTip toolTip() const;
    bool itemIsMenu() const;
    // The name by which hosts know an item without a menu of its own.
    QDBusObjectPath menu() const;
    QString label() const;

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    // There is no menu besides the panel, so asking for one opens the panel.
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void XAyatanaNewLabel(const QString &label, const QString &guide);

private:
    StatusNotifierState m_state;
};

} // namespace Dovrel

Q_DECLARE_METATYPE(Dovrel::DBusIconPixmap)
Q_DECLARE_METATYPE(Dovrel::DBusToolTip)
