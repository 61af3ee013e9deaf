#include "Dovrel/Tray/DesktopColourScheme.h"
#include "Dovrel/Tray/StatusNotifierItem.h"
#include "Dovrel/Tray/TrayItem.h"

#include "TestSupport/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;
using Dovrel::DBusIconPixmap;
using Dovrel::DBusIconPixmaps;
using Dovrel::DesktopColourScheme;
using Dovrel::DBusToolTip;
using Dovrel::TrayItem;
using DovrelCore::DisruptionLevel;
using DovrelCore::MenuBarTitle;

namespace {

const QString itemInterface = u"org.kde.StatusNotifierItem"_s;
const QString itemPath = u"/StatusNotifierItem"_s;
const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
// The two panels have lightness 32 and 240, so standingOut counts pixels of at least 160 on the
// dark one and of at most 112 on the light one.
const QColor darkPanel(0x20, 0x20, 0x20);
const QColor lightPanel(0xf0, 0xf0, 0xf0);

MenuBarTitle trip(std::optional<QString> quay)
{
    return {u"S5"_s, u"12:04"_s, 3, DisruptionLevel::none, std::move(quay)};
}

// The bytes hold each pixel as alpha, red, green, blue, which is a big-endian number; turned into
// the machine's order it is a QImage ARGB32 pixel. Pixel (3, 1) of a 22 wide icon starts at byte 4
// * (1 * 22 + 3) = 100. The bytes must hold 4 * width * height entries, as nothing is checked
// here.
QImage imageOf(const DBusIconPixmap &pixmap)
{
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixmap.height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < pixmap.width; ++x)
            line[x] = qFromBigEndian<quint32>(pixmap.bytes.constData() + 4 * (qsizetype(y) * pixmap.width + x));
    }
    return image;
}

// The colour of the tram's body, between its lamps.
QColor tramBodyColour(const QImage &icon)
{
    // Follows the drawing's proportions: a margin of 1 pixel for every 22, at least 1, around a
    // grid of 16 units. A 22 wide icon has a margin of 1 and an inner side of 20, so the probe is
    // at (11, 14.75), rounded to pixel (11, 15). If the tram is drawn differently, this point has
    // to move with it.
    const qreal inner = icon.width() - 2 * std::max(1, icon.width() / 22);
    const qreal halo = (icon.width() - inner) / 2;
    return icon.pixelColor(QPointF(halo + inner * 8 / 16, halo + inner * 11 / 16).toPoint());
}

// The share of the icon's square that a viewer tells apart from the panel behind it: pixels at
// least half the scale lighter or darker than the panel.
qreal standingOut(const QImage &icon, const QColor &panel)
{
    // The icon is painted over the panel's colour, so transparent pixels show the panel and do not
    // count. Without the fill they would mix with uninitialised memory.
    QImage shown(icon.size(), QImage::Format_ARGB32);
    shown.fill(panel);
    // The temporary painter ends with this statement, so the image is finished before its pixels
    // are read.
    QPainter(&shown).drawImage(0, 0, icon);
    int distinct = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            distinct += std::abs(shown.pixelColor(x, y).lightness() - panel.lightness()) >= 128 ? 1 : 0;
    return qreal(distinct) / (shown.width() * shown.height());
}

// Starts from the current palette and changes the window colour alone, in its active, inactive and
// disabled groups.
QPalette paletteWithWindow(const QColor &window)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

// Stands in for the desktop's settings portal: it answers the colour scheme and announces a switch.
class TestPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The tests use 0 for no preference, 1 for dark and 2 for light. Setting the field directly
    // changes what Read answers but announces nothing; switchTo does both.
    uint colourScheme = 0;

    void switchTo(uint scheme)
    {
        // The value is stored before the signal goes out, so a listener that reads again on the
        // signal gets the new scheme.
        colourScheme = scheme;
        emit SettingChanged(u"org.freedesktop.appearance"_s, u"color-scheme"_s, QDBusVariant(scheme));
    }

public slots:
    // Like the portal, Read answers the value wrapped in one more variant.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group == u"org.freedesktop.appearance"_s && key == u"color-scheme"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(colourScheme)));
        // Other settings are answered with an empty string in the same double wrapping and not
        // with an error.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
    }

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

// Stands in for the panel's watcher: it only records who registered.
class TestWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    // Repeated registrations are kept, so a test can count how often an item came back.
    QStringList registered;

public slots:
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }
};

// Records the item's change signals as they arrive over the bus.
class SignalRecorder : public QObject {
    Q_OBJECT

public:
    // Kept in the order of arrival, which the tests compare as well; they clear the list between
    // steps.
    QStringList signalNames;
    // Label and guide are joined with a bar, so one comparison covers both arguments of the
    // signal.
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

class TrayItemTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these four by their names: the first two once around the whole run, init and
    // cleanup around every test function and every data row.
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
    void namesItsThemedIcon_data();
    void namesItsThemedIcon();
    void answersThePropertiesHostsAskFor();
    void pixmapsStandOutFromThePanel_data();
    void pixmapsStandOutFromThePanel();
    void followsTheDesktopsColourScheme();

private:
    void startWatcher();
    void stopWatcher();
    QDBusMessage callItem(const TrayItem &item, const QString &interface, const QString &method,
                          const QVariantList &arguments);
    QVariant property(const TrayItem &item, const QString &name);
    DBusIconPixmaps icons(const TrayItem &item);

    // Declared before the connections, so it is destroyed after them.
    TestSupport::PrivateSessionBus m_daemon;
    // Optional because a connection can be opened only after the daemon has started and its
    // address is known.
    std::optional<QDBusConnection> m_itemBus;
    // The desktop's side: it owns the watcher and portal names and makes the calls a host would
    // make.
    std::optional<QDBusConnection> m_peerBus;
    TestWatcher m_watcher;
    TestPortal m_portal;
};

void TrayItemTests::initTestCase()
{
    m_daemon.start();
    // A check that fails inside a called function does not end this one, so the result has to be
    // asked for before going on without an address.
    if (QTest::currentTestFailed() || m_daemon.address().isEmpty())
        return;

    m_itemBus = QDBusConnection::connectToBus(m_daemon.address(), u"tray-item"_s);
    m_peerBus = QDBusConnection::connectToBus(m_daemon.address(), u"tray-peer"_s);
    QVERIFY(m_itemBus->isConnected());
    QVERIFY(m_peerBus->isConnected());
    QVERIFY(m_peerBus->registerObject(u"/StatusNotifierWatcher"_s, &m_watcher, QDBusConnection::ExportAllSlots));
    // Exporting the signals as well is what carries SettingChanged to the bus when switchTo emits
    // it.
    QVERIFY(m_peerBus->registerObject(portalPath, &m_portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    Dovrel::StatusNotifierItem::registerTypes();
}

void TrayItemTests::cleanupTestCase()
{
    // The copies go first, because a connection stays open as long as a QDBusConnection still
    // refers to it.
    m_itemBus.reset();
    m_peerBus.reset();
    QDBusConnection::disconnectFromBus(u"tray-item"_s);
    QDBusConnection::disconnectFromBus(u"tray-peer"_s);
}

void TrayItemTests::init()
{
    m_watcher.registered.clear();
}

// Runs after a failed test too, so a watcher, portal or palette left behind cannot reach the next
// one.
void TrayItemTests::cleanup()
{
    stopWatcher();
    m_peerBus->unregisterService(portalService);
    m_portal.colourScheme = 0;
    // A default palette takes back the window colour that a test has set.
    QGuiApplication::setPalette(QPalette());
}

void TrayItemTests::startWatcher()
{
    // Only the name is taken here; the watcher object is already registered, so it can answer as
    // soon as the name has an owner.
    QVERIFY(m_peerBus->registerService(watcherService));
}

void TrayItemTests::stopWatcher()
{
    m_peerBus->unregisterService(watcherService);
}

// The item lives on this thread, so every call waits in the event loop rather than blocking it.
QDBusMessage TrayItemTests::callItem(const TrayItem &item, const QString &interface, const QString &method,
                                     const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(item.serviceName(), itemPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall call = m_peerBus->asyncCall(message);
    // After 10 seconds the loop gives up. The reply of an unfinished call is an invalid message,
    // so a silent item leads to a failed check and not to a hanging test.
    QDeadlineTimer deadline(10000);
    while (!call.isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    return call.reply();
}

QVariant TrayItemTests::property(const TrayItem &item, const QString &name)
{
    const QDBusMessage reply
        = callItem(item, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {itemInterface, name});
    // An error or a missing reply gives an invalid QVariant, which differs from a variant that
    // holds an empty string or false.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get answers with the value inside a D-Bus variant, so it has to be unwrapped once.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

DBusIconPixmaps TrayItemTests::icons(const TrayItem &item)
{
    // Structures arrive as a raw QDBusArgument, which qdbus_cast decodes. Each call reads over the
    // bus again, so the result is the item's state at that moment.
    return qdbus_cast<DBusIconPixmaps>(property(item, u"IconPixmap"_s));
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
    // The name is built from the process id and a number, with the dots escaped so that they match
    // only dots.
    const QRegularExpression serviceForm(u"^org\\.kde\\.StatusNotifierItem-%1-\\d+$"_s.arg(QCoreApplication::applicationPid()));
    QVERIFY(serviceForm.match(item.serviceName()).hasMatch());
    // The item owns its name on the bus before any watcher has to be there.
    QVERIFY(m_peerBus->interface()->isServiceRegistered(item.serviceName()));

    if (!watcherFirst) {
        // Nothing should happen here, so there is no event to wait for; 50 ms give a premature
        // registration the time to show up.
        QTest::qWait(50);
        QVERIFY(!item.isPublishedOnBus());
        QVERIFY(m_watcher.registered.isEmpty());
        startWatcher();
    }
    QTRY_VERIFY(item.isPublishedOnBus());
    QCOMPARE(m_watcher.registered, QStringList{item.serviceName()});

    // A restarted panel brings a new watcher; the item registers with it again.
    stopWatcher();
    QTRY_VERIFY(!item.isPublishedOnBus());
    startWatcher();
    QTRY_VERIFY(item.isPublishedOnBus());
    // The list was not cleared in between, so one entry for each of the two watchers is expected.
    QCOMPARE(m_watcher.registered, QStringList(2, item.serviceName()));
}

void TrayItemTests::staysOffTheBusWithoutAConnection()
{
    // No connection of this name has been opened. The title must still reach the tool tip and the
    // icon, which are read directly from the object here.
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
    // Connected after the item is published and before its first title, so the recorder sees only
    // what the title changes cause. QDBusConnection takes slots by their signature text, hence
    // SLOT.
    for (const auto &[name, slot] : {std::pair{"NewTitle", SLOT(newTitle())}, {"NewIcon", SLOT(newIcon())},
                                     {"NewToolTip", SLOT(newToolTip())},
                                     {"XAyatanaNewLabel", SLOT(newLabel(QString, QString))}})
        QVERIFY(m_peerBus->connect(item.serviceName(), itemPath, itemInterface, QString::fromLatin1(name), &recorder, slot));

    // Hosts read the pixmaps and the tool tip by these exact signatures.
    const QString introspection
        = callItem(item, u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s, {}).arguments().value(0).toString();
    QVERIFY(introspection.contains(uR"x(<property name="IconPixmap" type="a(iiay)" access="read")x"_s));
    QVERIFY(introspection.contains(uR"x(<property name="ToolTip" type="(sa(iiay)ss)" access="read")x"_s));
    QVERIFY(introspection.contains(uR"(<method name="Activate">)"_s));

    QCOMPARE(property(item, u"Category"_s).toString(), u"ApplicationStatus"_s);
    QCOMPARE(property(item, u"Id"_s).toString(), u"dovrel"_s);
    QCOMPARE(property(item, u"Status"_s).toString(), u"Active"_s);
    QCOMPARE(property(item, u"ItemIsMenu"_s), QVariant(false));
    QCOMPARE(property(item, u"Title"_s).toString(), u"Dovrel"_s);
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), QString());

    // Kept as the picture without a track; later steps compare against it to see whether the icon
    // has changed.
    const auto tramIcons = icons(item);
    QVERIFY(!tramIcons.isEmpty());
    for (const auto &icon : tramIcons) {
        QCOMPARE(icon.bytes.size(), qsizetype(icon.width) * icon.height * 4);
        // Alpha comes first in each pixel: the symbol's solid parts start with 0xff.
        int opaque = 0;
        for (qsizetype i = 0; i < icon.bytes.size(); i += 4)
            opaque += quint8(icon.bytes[i]) == 0xff ? 1 : 0;
        // More solid pixels than one full row, so an empty or nearly empty picture fails.
        QVERIFY(opaque > icon.width);
    }

    item.setTitle(trip(std::nullopt));
    QCOMPARE(property(item, u"Title"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(property(item, u"XAyatanaLabelGuide"_s).toString(), u"S5 12:04+3"_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).title, u"S5 12:04+3"_s);
    QCOMPARE(icons(item), tramIcons);
    // NewIcon is missing on purpose: a trip without a track changes the texts but keeps the tram
    // picture.
    QCOMPARE(recorder.signalNames, (QStringList{u"NewTitle"_s, u"NewToolTip"_s, u"XAyatanaNewLabel"_s}));
    QCOMPARE(recorder.labels, QStringList{u"S5 12:04+3|S5 12:04+3"_s});

    // The same title again changes nothing; the reply to the read arrives after any signal would.
    recorder.signalNames.clear();
    item.setTitle(trip(std::nullopt));
    QCOMPARE(property(item, u"Title"_s).toString(), u"S5 12:04+3"_s);
    QVERIFY(recorder.signalNames.isEmpty());

    // The track goes into the picture as a badge, so this time the icon changes and is announced
    // between title and tool tip.
    item.setTitle(trip(u"7"_s));
    QCOMPARE(property(item, u"XAyatanaLabel"_s).toString(), u"S5 12:04+3 [7]"_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).title, u"S5 12:04+3 [7]"_s);
    QVERIFY(icons(item) != tramIcons);
    QCOMPARE(recorder.signalNames,
             (QStringList{u"NewTitle"_s, u"NewIcon"_s, u"NewToolTip"_s, u"XAyatanaNewLabel"_s}));
    QCOMPARE(item.toolTip(), u"S5 12:04+3 [7]"_s);

    recorder.signalNames.clear();
    // A notice changes only the description of the tool tip: its title stays, and no other signal
    // is sent. Passing nullopt afterwards empties the description again.
    item.setNotice(u"Timetable service rejected the API key."_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).description,
             u"Timetable service rejected the API key."_s);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).title, u"S5 12:04+3 [7]"_s);
    QCOMPARE(recorder.signalNames, QStringList{u"NewToolTip"_s});
    item.setNotice(std::nullopt);
    QCOMPARE(qdbus_cast<DBusToolTip>(property(item, u"ToolTip"_s)).description, QString());
}

// The two integers are the screen position of the click. Scroll instead takes an amount and a
// direction.
void TrayItemTests::clicksOpenThePanel_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("opens");

    QTest::newRow("activate") << u"Activate"_s << QVariantList{120, 30} << true;
    QTest::newRow("context menu") << u"ContextMenu"_s << QVariantList{120, 30} << true;
    QTest::newRow("secondary") << u"SecondaryActivate"_s << QVariantList{120, 30} << false;
    QTest::newRow("scroll") << u"Scroll"_s << QVariantList{1, u"vertical"_s} << false;
}

void TrayItemTests::clicksOpenThePanel()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, opens);

    startWatcher();
    TrayItem item(*m_itemBus);
    QSignalSpy activated(&item, &TrayItem::activated);

    const QDBusMessage reply = callItem(item, itemInterface, method, arguments);
    // The methods that open nothing must answer as well; an error reply would fail here.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    if (opens) {
        QCOMPARE(activated.count(), 1);
        // The position given by the host arrives unchanged in the signal, where it can serve as an
        // anchor for the panel.
        QCOMPARE(activated.constFirst().constFirst().toPoint(), QPoint(120, 30));
    } else {
        QCOMPARE(activated.count(), 0);
    }
}

void TrayItemTests::namesItsThemedIcon_data()
{
    QTest::addColumn<MenuBarTitle>("title");
    QTest::addColumn<QString>("iconName");
    QTest::newRow("no trip") << MenuBarTitle{} << u"dovrel-symbolic"_s;
    QTest::newRow("trip without track") << trip(std::nullopt) << u"dovrel-symbolic"_s;
    // The badge exists only as pixmaps.
    QTest::newRow("trip with track") << trip(u"7"_s) << QString();
}

void TrayItemTests::namesItsThemedIcon()
{
    QFETCH(MenuBarTitle, title);
    QFETCH(QString, iconName);
    startWatcher();
    TrayItem item(*m_itemBus);
    item.setTitle(title);

    // With a track the name must be empty, so that a host has only the pixmaps to show and the
    // badge is not hidden by the themed icon.
    QCOMPARE(property(item, u"IconName"_s).toString(), iconName);
    QVERIFY(!icons(item).isEmpty());
    // The path is checked on disk, as the name is of use to a host only if the icon file really
    // lies below it.
    const QString themePath = property(item, u"IconThemePath"_s).toString();
    QVERIFY2(QFileInfo::exists(themePath + u"/hicolor/symbolic/apps/dovrel-symbolic.svg"_s), qPrintable(themePath));
}

void TrayItemTests::answersThePropertiesHostsAskFor()
{
    startWatcher();
    TrayItem item(*m_itemBus);

    // Compared as variants: a failed read gives an invalid QVariant, and that would not equal an
    // empty string.
    for (const QString &name : {u"AttentionIconName"_s, u"AttentionMovieName"_s, u"OverlayIconName"_s})
        QCOMPARE(property(item, name), QVariant(QString()));
    for (const QString &name : {u"AttentionIconPixmap"_s, u"OverlayIconPixmap"_s})
        QVERIFY(qdbus_cast<DBusIconPixmaps>(property(item, name)).isEmpty());
    // A D-Bus object path cannot be empty, so the item names this fixed path.
    QCOMPARE(property(item, u"Menu"_s).value<QDBusObjectPath>().path(), u"/NO_DBUSMENU"_s);

    const QDBusMessage all = callItem(item, u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s, {itemInterface});
    QCOMPARE(all.type(), QDBusMessage::ReplyMessage);
    // Checks only that each name is there; the values are read elsewhere. The message of QVERIFY2
    // names the missing property.
    const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().constFirst());
    for (const QString &name : {u"Category"_s, u"Id"_s, u"Title"_s, u"Status"_s, u"WindowId"_s, u"IconName"_s,
             u"IconPixmap"_s, u"IconThemePath"_s, u"OverlayIconName"_s, u"OverlayIconPixmap"_s,
             u"AttentionIconName"_s, u"AttentionIconPixmap"_s, u"AttentionMovieName"_s, u"ToolTip"_s,
             u"ItemIsMenu"_s, u"Menu"_s})
        QVERIFY2(properties.contains(name), qPrintable(name));
}

// Scheme 0 leaves the choice to the palette. Schemes 1 and 2 are paired with the opposite palette,
// so the rows show that the scheme wins.
void TrayItemTests::pixmapsStandOutFromThePanel_data()
{
    QTest::addColumn<uint>("colourScheme");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<bool>("lightInk");
    QTest::newRow("light palette") << 0u << lightPanel << false;
    QTest::newRow("dark palette") << 0u << darkPanel << true;
    QTest::newRow("dark scheme over a light palette") << 1u << lightPanel << true;
    QTest::newRow("light scheme over a dark palette") << 2u << darkPanel << false;
}

// The ink follows the desktop's scheme, else its palette; on whichever panel the host has, light
// or dark, enough of the tram and of the track badge stands out to be read.
void TrayItemTests::pixmapsStandOutFromThePanel()
{
    QFETCH(uint, colourScheme);
    QFETCH(QColor, window);
    QFETCH(bool, lightInk);
    // Scheme, portal name and palette are set before the item exists, so it starts under the
    // conditions of the row.
    m_portal.colourScheme = colourScheme;
    QVERIFY(m_peerBus->registerService(portalService));
    QGuiApplication::setPalette(paletteWithWindow(window));
    startWatcher();
    TrayItem item(*m_itemBus);
    // The portal's answer comes over the bus after the item is built, so the first drawing may
    // still follow the palette; the test waits for the expected ink.
    QTRY_COMPARE(tramBodyColour(imageOf(icons(item).constFirst())).lightness() > 128, lightInk);

    for (const DBusIconPixmap &pixmap : icons(item)) {
        const QImage tram = imageOf(pixmap);
        QCOMPARE(tramBodyColour(tram).lightness() > 128, lightInk);
        // Both panels are tried with either ink. Dark ink on the dark panel cannot reach the
        // needed lightness of 160, so the picture must hold contrasting pixels besides its ink.
        // For a 22 × 22 icon, 0.15 means at least 73 of 484 pixels.
        for (const QColor &panel : {darkPanel, lightPanel})
            QVERIFY(standingOut(tram, panel) > 0.15);
    }
    item.setTitle(trip(u"7"_s));
    for (const DBusIconPixmap &pixmap : icons(item)) {
        for (const QColor &panel : {darkPanel, lightPanel})
            QVERIFY(standingOut(imageOf(pixmap), panel) > 0.15);
    }
}

void TrayItemTests::followsTheDesktopsColourScheme()
{
    // The portal's name has no owner yet, so the question stays unanswered and must count as no
    // preference.
    DesktopColourScheme unanswered(*m_itemBus);
    QTest::qWait(50);
    QCOMPARE(unanswered.preference(), DesktopColourScheme::Preference::none);

    m_portal.colourScheme = 1;
    QVERIFY(m_peerBus->registerService(portalService));
    startWatcher();
    TrayItem item(*m_itemBus);
    // Watches the same portal beside the item, so the preference can be checked directly and not
    // only through the colour of the tram.
    DesktopColourScheme scheme(*m_itemBus);
    QTRY_COMPARE(scheme.preference(), DesktopColourScheme::Preference::dark);
    QTRY_VERIFY(item.isPublishedOnBus());
    QTRY_VERIFY(tramBodyColour(imageOf(icons(item).constFirst())).lightness() > 128);

    SignalRecorder recorder;
    QVERIFY(m_peerBus->connect(item.serviceName(), itemPath, itemInterface, u"NewIcon"_s, &recorder, SLOT(newIcon())));
    m_portal.switchTo(2);
    QTRY_COMPARE(scheme.preference(), DesktopColourScheme::Preference::light);
    QTRY_VERIFY(tramBodyColour(imageOf(icons(item).constFirst())).lightness() < 128);
    // One switch causes exactly one redraw. The icon read just before has brought in signals sent
    // ahead of its reply.
    QCOMPARE(recorder.signalNames, QStringList{u"NewIcon"_s});

    // Other settings of the portal leave the scheme alone.
    emit m_portal.SettingChanged(u"org.freedesktop.appearance"_s, u"accent-color"_s, QDBusVariant(1u));
    QTest::qWait(50);
    QCOMPARE(scheme.preference(), DesktopColourScheme::Preference::light);

    // A change of the palette redraws too, where the scheme gives no preference.
    m_portal.switchTo(0);
    // Waits until the scheme has stepped back, because only then does the palette decide on the
    // ink.
    QTRY_COMPARE(scheme.preference(), DesktopColourScheme::Preference::none);
    QGuiApplication::setPalette(paletteWithWindow(darkPanel));
    QTRY_VERIFY(tramBodyColour(imageOf(icons(item).constFirst())).lightness() > 128);
    // The local QIcon has to be redrawn as well, not only the pixmaps sent over the bus.
    QVERIFY(tramBodyColour(item.icon().pixmap(22).toImage()).lightness() > 128);
}

QTEST_MAIN(TrayItemTests)
#include "TrayItemTests.moc"
