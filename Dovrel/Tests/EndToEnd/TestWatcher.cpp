// A status notifier watcher for a private session bus. It accepts the registration of items and
// reports the first one on standard output, one line each:
//   ready                  the watcher's name is taken on the bus
//   item SERVICE           an item registered
//   tooltip TITLE          the item's tool tip title
//   description TEXT       the item's tool tip text below the title
//   label TEXT             the item's label beside the icon
//   activated              the item answered Activate(X, Y)
// With --follow it reports the tool tip's two lines again whenever the item announces a new one.
// It keeps running, so that the item stays published, until it is stopped.
// Usage: test-status-notifier-watcher X Y [--follow]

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
    Watcher(QDBusConnection bus, int x, int y, bool follow)
        : m_bus(std::move(bus))
        , m_x(x)
        , m_y(y)
        , m_follow(follow)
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
    std::pair<QString, QString> toolTip(const QString &service, const QString &path)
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
        return {title, description};
    }

    void reportToolTip(const QString &service, const QString &path)
    {
        const auto [title, description] = toolTip(service, path);
        report(u"tooltip "_s + title);
        report(u"description "_s + description);
    }

    void inspect(const QString &service, const QString &path)
    {
        report(u"item "_s + service);
        // Followed before the first read, so that no change falls between the two.
        if (m_follow) {
            m_service = service;
            m_path = path;
            if (!m_bus.connect(service, path, itemInterface, u"NewToolTip"_s, this, SLOT(toolTipChanged())))
                fail(u"cannot follow the tool tip"_s);
        }
        reportToolTip(service, path);
        report(u"label "_s + property(service, path, u"XAyatanaLabel"_s).toString());

        QDBusMessage activate = QDBusMessage::createMethodCall(service, path, itemInterface, u"Activate"_s);
        activate << m_x << m_y;
        const QDBusMessage reply = m_bus.call(activate);
        if (reply.type() != QDBusMessage::ReplyMessage)
            fail(u"Activate: "_s + reply.errorMessage());
        report(u"activated"_s);
    }

private slots:
    void toolTipChanged() { reportToolTip(m_service, m_path); }

private:
    QDBusConnection m_bus;
    int m_x;
    int m_y;
    bool m_follow;
    QString m_service;
    QString m_path;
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
    const bool follow = arguments.value(3) == u"--follow"_s;
    if (arguments.size() != (follow ? 4 : 3) || !xOk || !yOk)
        fail(u"usage: test-status-notifier-watcher X Y [--follow]"_s);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        fail(u"no session bus"_s);
    Watcher watcher(bus, x, y, follow);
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
