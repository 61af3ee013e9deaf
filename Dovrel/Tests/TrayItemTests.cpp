/*
 * Runs a TrayItem against a private D-Bus daemon and looks at it the way a desktop panel would.
 * Two connections share that daemon: one belongs to the item, the other plays the panel, exporting
 * the watcher object and sending calls to the item. The fixture opens both once, and tests then
 * claim or drop the watcher's service name to make a panel appear or go away. Both ends live on
 * one thread, so waits have to keep the event loop running.
 */
#include "Dovrel/StatusNotifierItem.h"
#include "Dovrel/TrayItem.h"

#include "TestSupport/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using Dovrel::DBusIconPixmaps;
using Dovrel::DBusToolTip;
using Dovrel::TrayItem;
using DovrelCore::DisruptionLevel;
using DovrelCore::MenuBarTitle;

namespace {

const QString itemInterface = u"org.kde.StatusNotifierItem"_s;
const QString itemPath = u"/StatusNotifierItem"_s;
const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;

// The resulting text is "S5 12:04+3" without a quay and "S5 12:04+3 [7]" with quay "7".
MenuBarTitle trip(std::optional<QString> quay)
{
    return {u"S5"_s, u"12:04"_s, 3, DisruptionLevel::none, std::move(quay)};
}

} // namespace

// Stands in for the panel's watcher: it only records who registered.
class TestWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    // Keeps duplicates and order, so a repeated registration shows up as a second entry.
    QStringList registered;

public slots:
    // The slot's name is the D-Bus method name the item calls, so renaming it breaks registration.
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }
};

// Records the item's change signals as they arrive over the bus.
class SignalRecorder : public QObject {
    Q_OBJECT

public:
    QStringList signalNames;
    // Label and guide are joined by '|', so one comparison covers both arguments.
    QStringList labels;

public slots:
    void newTitle() { signalNames.append(u"NewTitle"_s); }
    void newIcon() { signalNames.append(u"NewIcon"_s); }
    void newToolTip() { signalNames.append(u"NewToolTip"_s); }
    void newLabel(const QString &label, const QString &guide)
    {
        signalNames.append(u"XAyatanaNewLabel"_s);
        labels.append(label + u'|' + guide);
    }
};

// Qt Test runs the private slots: init and cleanup wrap each data row, and a slot ending in _data
// feeds the test of the same name. Helpers sit under plain private so that they are not run as
// tests.
class TrayItemTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void registersWhileAWatcherIsOnTheBus_data();
    void registersWhileAWatcherIsOnTheBus();
    void staysOffTheBusWithoutAConnection();
    void propertiesAndSignalsFollowTheTitle();
    void clicksOpenThePanel_data();
    void clicksOpenThePanel();

private:
    void startWatcher();
    void stopWatcher();
    QDBusMessage callItem(const TrayItem &item, const QString &interface, const QString &method,
                          const QVariantList &arguments);
    QVariant property(const TrayItem &item, const QString &name);

    TestSupport::PrivateSessionBus m_daemon;
    // Optional because a QDBusConnection cannot be default-constructed and the daemon has no
    // address until initTestCase has started it.
    std::optional<QDBusConnection> m_itemBus;
    std::optional<QDBusConnection> m_peerBus;
    // Stays exported on m_peerBus for the whole run; only the service name comes and goes.
    TestWatcher m_watcher;
};

void TrayItemTests::initTestCase()
{
    m_daemon.start();
    // A failed check inside a helper returns only from that helper, so the caller has to ask
    // whether it failed.
    if (QTest::currentTestFailed() || m_daemon.address().isEmpty())
        return;

    // Different names give two separate bus peers, so traffic between them really passes through
    // the daemon.
    m_itemBus = QDBusConnection::connectToBus(m_daemon.address(), u"tray-item"_s);
    m_peerBus = QDBusConnection::connectToBus(m_daemon.address(), u"tray-peer"_s);
    QVERIFY(m_itemBus->isConnected());
    QVERIFY(m_peerBus->isConnected());
    // The object is exported before any test claims the service name, so a registration call finds
    // it as soon as the name appears.
    QVERIFY(m_peerBus->registerObject(u"/StatusNotifierWatcher"_s, &m_watcher, QDBusConnection::ExportAllSlots));
    Dovrel::StatusNotifierItem::registerTypes();
}

void TrayItemTests::cleanupTestCase()
{
    // Qt closes a named connection only when its last QDBusConnection copy is gone, so the copies
    // held here go first.
    m_itemBus.reset();
    m_peerBus.reset();
    QDBusConnection::disconnectFromBus(u"tray-item"_s);
    QDBusConnection::disconnectFromBus(u"tray-peer"_s);
}

void TrayItemTests::init()
{
    // One watcher serves every row, and entries left from an earlier row would break the exact
    // list comparisons.
    m_watcher.registered.clear();
}

void TrayItemTests::cleanup()
{
    // Also runs after a failed row, so the next one starts with the name free. Tests that never
    // claimed it are unaffected.
    stopWatcher();
}

void TrayItemTests::startWatcher()
{
    QVERIFY(m_peerBus->registerService(watcherService));
}

void TrayItemTests::stopWatcher()
{
    // Only the name is given up. To the item this looks like a panel that quit, while the recorded
    // registrations survive.
    m_peerBus->unregisterService(watcherService);
}

// The item lives on this thread, so every call waits in the event loop rather than blocking it.
QDBusMessage TrayItemTests::callItem(const TrayItem &item, const QString &interface, const QString &method,
                                     const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(item.serviceName(), itemPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall call = m_peerBus->asyncCall(message);
    QDeadlineTimer deadline(10000);
    while (!call.isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    // If the deadline passed first, this is an invalid message, which callers detect by its type.
    return call.reply();
}

QVariant TrayItemTests::property(const TrayItem &item, const QString &name)
{
    const QDBusMessage reply
        = callItem(item, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {itemInterface, name});
    // An error reply and a timeout both end as an invalid QVariant.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get wraps its value in a D-Bus variant. Structured values come out still marshalled, which
    // is why callers pass them through qdbus_cast.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

void TrayItemTests::registersWhileAWatcherIsOnTheBus_data()
{
    QTest::addColumn<bool>("watcherFirst");
    QTest::newRow("watcher already there") << true;
    QTest::newRow("watcher comes later") << false;
}

void TrayItemTests::registersWhileAWatcherIsOnTheBus()
{
    QFETCH(bool, watcherFirst);
    if (watcherFirst)
        startWatcher();

    TrayItem item(*m_itemBus);
    // With process id 4242, "org.kde.StatusNotifierItem-4242-1" matches.
    const QRegularExpression serviceForm(u"^org\\.kde\\.StatusNotifierItem-%1-\\d+$"_s.arg(QCoreApplication::applicationPid()));
    QVERIFY(serviceForm.match(item.serviceName()).hasMatch());
    // Checked in both rows without waiting: the item owns its name from construction on, with or
    // without a watcher.
    QVERIFY(m_peerBus->interface()->isServiceRegistered(item.serviceName()));

    if (!watcherFirst) {
        // Absence cannot be polled for, so the event loop runs briefly to give an unwanted
        // registration time to arrive.
        QTest::qWait(50);
        QVERIFY(!item.isPublishedOnBus());
        QVERIFY(m_watcher.registered.isEmpty());
        startWatcher();
    }
    QTRY_VERIFY(item.isPublishedOnBus());
    QCOMPARE(m_watcher.registered, QStringList{item.serviceName()});

    // A restarted panel brings a new watcher; the item registers with it again.
    stopWatcher();
    // This wait must come before the restart; otherwise the next check could pass on the old
    // published state.
    QTRY_VERIFY(!item.isPublishedOnBus());
    startWatcher();
    QTRY_VERIFY(item.isPublishedOnBus());
    // Two equal entries: the first registration and exactly one more after the restart.
    QCOMPARE(m_watcher.registered, QStringList(2, item.serviceName()));
}

void TrayItemTests::staysOffTheBusWithoutAConnection()
{
    // No connection was ever opened under this name, so the object is a disconnected one. Title,
    // tool tip and icon must work regardless.
    TrayItem item(QDBusConnection(u"not-connected"_s));
    item.setTitle(trip(u"7"_s));
    QVERIFY(!item.isPublishedOnBus());
    QCOMPARE(item.toolTip(), u"S5 12:04+3 [7]"_s);
    QVERIFY(!item.icon().isNull());
}

void TrayItemTests::propertiesAndSignalsFollowTheTitle()
{
    startWatcher();
    TrayItem item(*m_itemBus);
    QTRY_VERIFY(item.isPublishedOnBus());

    SignalRecorder recorder;
    // Connected after publication and before the first setTitle, so the recorder sees what title
    // changes cause.
    for (const auto &[name, slot] : {std::pair{"NewTitle", SLOT(newTitle())}, {"NewIcon", SLOT(newIcon())},
                                     {"NewToolTip", SLOT(newToolTip())},
                                     {"XAyatanaNewLabel", SLOT(newLabel(QString, QString))}})
        QVERIFY(m_peerBus->connect(item.serviceName(), itemPath, itemInterface, QString::fromLatin1(name), &recorder, slot));

    // Hosts read the pixmaps and the tool tip by these exact signatures.
    const QString introspection
        = callItem(item, u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s, {}).arguments().value(0).toString();
    // The expected text stops before the end of the tag, because a property element may carry
    // annotations.
    QVERIFY(introspection.contains(uR"x(<property name="IconPixmap" type="a(iiay)" access="read")x"_s));
    QVERIFY(introspection.contains(uR"x(<property name="ToolTip" type="(sa(iiay)ss)" access="read")x"_s));
    QVERIFY(introspection.contains(uR"(<method name="Activate">)"_s));

    QCOMPARE(property(item, u"Category"_s).toString(), u"ApplicationStatus"_s);
    QCOMPARE(property(item, u"Id"_s).toString(), u"dovrel"_s);
    QCOMPARE(property(item, u"Status"_s).toString(), u"Active"_s);
    QCOMPARE(property(item, u"ItemIsMenu"_s), QVariant(false));
    // Until a title is set, the application name stands in and the label is empty.
    QCOMPARE(property(item, u"Title"_s).toString(), u"Dovrel"_s);
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), QString());

    const auto tramIcons = qdbus_cast<DBusIconPixmaps>(property(item, u"IconPixmap"_s));
    QVERIFY(!tramIcons.isEmpty());
    for (const auto &icon : tramIcons) {
        // Four bytes per pixel: a 22 by 22 icon needs 1936. Widening the width first keeps the
        // product out of int arithmetic.
        QCOMPARE(icon.bytes.size(), qsizetype(icon.width) * icon.height * 4);
        // Alpha comes first in each pixel: the symbol's solid parts start with 0xff.
        int opaque = 0;
        // Steps from alpha byte to alpha byte. The cast matters where char is signed, as 0xff
        // would otherwise compare as -1.
        for (qsizetype i = 0; i < icon.bytes.size(); i += 4)
            opaque += quint8(icon.bytes[i]) == 0xff ? 1 : 0;
        // Asks for more solid pixels than one row holds, so a 22 pixel wide icon needs at least
        // 23.
        QVERIFY(opaque > icon.width);
    }

    item.setTitle(trip(std::nullopt));
    QCOMPARE(property(item, u"Title"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(property(item, u"XAyatanaLabelGuide"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).title, u"S5 12:04+3"_s);
    QCOMPARE(qdbus_cast<DBusIconPixmaps>(property(item, u"IconPixmap"_s)), tramIcons);
    // NewIcon is missing because a title without a quay keeps the tram icon.
    QCOMPARE(recorder.signalNames, (QStringList{u"NewTitle"_s, u"NewToolTip"_s, u"XAyatanaNewLabel"_s}));
    QCOMPARE(recorder.labels, QStringList{u"S5 12:04+3|S5 12:04+3"_s});

    // The same title again changes nothing; the reply to the read arrives after any signal would.
    recorder.signalNames.clear();
    item.setTitle(trip(std::nullopt));
    QCOMPARE(property(item, u"Title"_s).toString(), u"S5 12:04+3"_s);
    QVERIFY(recorder.signalNames.isEmpty());

    // A quay changes the icon too, so NewIcon now joins the other three signals.
    item.setTitle(trip(u"7"_s));
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), u"S5 12:04+3 [7]"_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).title, u"S5 12:04+3 [7]"_s);
    QVERIFY(qdbus_cast<DBusIconPixmaps>(property(item, u"IconPixmap"_s)) != tramIcons);
    QCOMPARE(recorder.signalNames,
             (QStringList{u"NewTitle"_s, u"NewIcon"_s, u"NewToolTip"_s, u"XAyatanaNewLabel"_s}));
    QCOMPARE(item.toolTip(), u"S5 12:04+3 [7]"_s);
}

void TrayItemTests::clicksOpenThePanel_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("opens");

    QTest::newRow("activate") << u"Activate"_s << QVariantList{120, 30} << true;
    QTest::newRow("context menu") << u"ContextMenu"_s << QVariantList{120, 30} << true;
    // These two methods must answer normally yet leave the panel closed.
    QTest::newRow("secondary") << u"SecondaryActivate"_s << QVariantList{120, 30} << false;
    QTest::newRow("scroll") << u"Scroll"_s << QVariantList{1, u"vertical"_s} << false;
}

void TrayItemTests::clicksOpenThePanel()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, opens);

    // No wait for publication is needed, since callItem addresses the item by its own service
    // name.
    startWatcher();
    TrayItem item(*m_itemBus);
    QSignalSpy activated(&item, &TrayItem::activated);

    const QDBusMessage reply = callItem(item, itemInterface, method, arguments);
    // Holds for ignored clicks as well: a host must not get an error for them.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    if (opens) {
        QCOMPARE(activated.count(), 1);
        // The click position travels as the signal's first argument.
        QCOMPARE(activated.constFirst().constFirst().toPoint(), QPoint(120, 30));
    } else {
        QCOMPARE(activated.count(), 0);
    }
}

// The icons need a GUI application, which QTEST_MAIN sets up when the GUI module is linked.
QTEST_MAIN(TrayItemTests)
#include "TrayItemTests.moc"
