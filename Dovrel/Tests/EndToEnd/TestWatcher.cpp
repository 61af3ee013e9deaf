// A status notifier watcher for a private session bus. It accepts the registration of items and
// reports the first one on standard output, one line each:
//   ready                  the watcher's name is taken on the bus
//   item SERVICE           an item registered
//   tooltip TITLE          the item's tool tip title
//   label TEXT             the item's label beside the icon
//   activated              the item answered Activate(X, Y)
// It keeps running, so that the item stays published, until it is stopped.
// Usage: test-status-notifier-watcher X Y

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString itemInterface = u"org.kde.StatusNotifierItem"_s;

void report(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &message)
{
    std::fputs(qPrintable(u"test-status-notifier-watcher: "_s + message + u'\n'), stderr);
    std::exit(1);
}

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    Watcher(QDBusConnection bus, int x, int y)
        : m_bus(std::move(bus))
        , m_x(x)
        , m_y(y)
    {
    }

    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        // Items may name their object path only, leaving the service to the sender.
        const bool pathOnly = service.startsWith(u'/');
        const QString name = pathOnly ? message.service() : service;
        const QString path = pathOnly ? service : u"/StatusNotifierItem"_s;
        m_items.append(name + path);
        emit StatusNotifierItemRegistered(name + path);
        if (m_items.size() == 1)
            QTimer::singleShot(0, this, [this, name, path] { inspect(name, path); });
    }

    void RegisterStatusNotifierHost(const QString &) {}

signals:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierItemUnregistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    QVariant property(const QString &service, const QString &path, const QString &name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << itemInterface << name;
        const QDBusMessage reply = m_bus.call(get);
        if (reply.type() != QDBusMessage::ReplyMessage)
            fail(u"reading "_s + name + u": "_s + reply.errorMessage());
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // The tool tip is (icon name, icon pixmaps, title, description).
    QString toolTipTitle(const QString &service, const QString &path)
    {
        const QDBusArgument argument = property(service, path, u"ToolTip"_s).value<QDBusArgument>();
        QString iconName;
        QString title;
        QString description;
        argument.beginStructure();
        argument >> iconName;
        argument.beginArray();
        while (!argument.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray pixels;
            argument.beginStructure();
            argument >> width >> height >> pixels;
            argument.endStructure();
        }
        argument.endArray();
        argument >> title >> description;
        argument.endStructure();
        return title;
    }

    void inspect(const QString &service, const QString &path)
    {
        report(u"item "_s + service);
        report(u"tooltip "_s + toolTipTitle(service, path));
        report(u"label "_s + property(service, path, u"XAyatanaLabel"_s).toString());

        QDBusMessage activate = QDBusMessage::createMethodCall(service, path, itemInterface, u"Activate"_s);
        activate << m_x << m_y;
        const QDBusMessage reply = m_bus.call(activate);
        if (reply.type() != QDBusMessage::ReplyMessage)
            fail(u"Activate: "_s + reply.errorMessage());
        report(u"activated"_s);
    }

    QDBusConnection m_bus;
    int m_x;
    int m_y;
    QStringList m_items;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool xOk = false;
    bool yOk = false;
    const int x = arguments.value(1).toInt(&xOk);
    const int y = arguments.value(2).toInt(&yOk);
    if (arguments.size() != 3 || !xOk || !yOk)
        fail(u"usage: test-status-notifier-watcher X Y"_s);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        fail(u"no session bus"_s);
    Watcher watcher(bus, x, y);
    if (!bus.registerObject(u"/StatusNotifierWatcher"_s, &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties))
        fail(u"cannot export the watcher"_s);
    if (!bus.registerService(u"org.kde.StatusNotifierWatcher"_s))
        fail(u"the watcher's name is taken"_s);
    report(u"ready"_s);
    return application.exec();
}

#include "TestWatcher.moc"
