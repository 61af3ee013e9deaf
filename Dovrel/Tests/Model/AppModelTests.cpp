/*
 * Exercises AppModel from launch arguments and configuration up to menu, search, settings and
 * location. Models come from the test wiring, fed by a launch argument and variables; from the
 * live wiring, fed by an Info.conf in a temporary folder; or from a Rig, which passes fakes to the
 * constructor. Start, refresh and changes are tasks that runTask completes, while searches and the
 * refresh loop run on timers and are awaited with a limit. A Rig shares its store, provider, clock
 * and sink with the model, so a test can change them between two steps and compare the resulting
 * menu with one computed from the same inputs.
 */
#include "Dovrel/Model/AppModel.h"

#include "Dovrel/Location/LocationMonitor.h"
#include "Dovrel/Updates/Updater.h"

#include "AshvarneLoginItem/ScriptedLoginItem.h"
#include "AshvarneLoginItem/SystemLoginItem.h"
#include "DovrelCore/AppConfig.h"
#include "DovrelCore/FixedLocationProvider.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/RecordingSink.h"
#include "DovrelCore/Scenario.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/TimeZone.h"
#include "DovrelCore/TripPreferences.h"
#include "DovrelCore/Transport/CachingTransportProvider.h"
#include "DovrelCore/Transport/FailingTransportProvider.h"
#include "DovrelCore/Transport/FixtureProvider.h"
#include "DovrelCore/Transport/InstrumentedTransportProvider.h"
#include "DovrelCore/Transport/OJPClient.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/URLSessionAdapter.h"
#include "TestSupport/LocalHttpServer.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"
#include "TestSupport/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace DovrelCore;
using namespace Qt::StringLiterals;
using AshvarneLoginItem::LoginItemNotice;
using Dovrel::AppModel;
using TestSupport::ScriptedTransportProvider;

// The data tables below have columns of these types, and QTest's addColumn takes only types
// declared to Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<LoginItemNotice>)
Q_DECLARE_METATYPE(std::optional<LocationPermission>)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Limit in milliseconds for waiting on a condition. Such a wait ends as soon as the condition
// holds, so a high limit costs time only when a test fails.
constexpr int bound = 5000;

// Location services as the test sets them; the monitor owns the manager, the test keeps the state.
struct LocationServices {
    int status = Dovrel::AuthorizationStatus::notDetermined;
    bool enabled = true;
    int authorizationRequests = 0;
    int monitoringStops = 0;
};

// Holds the state by shared_ptr, so that monitoringStops can still be read after the model has let
// go of the monitor and the manager with it. It has no position to offer, since the tests using it
// look at permission alone.
class FakeLocationManager final : public Dovrel::LocationManager {
public:
    explicit FakeLocationManager(std::shared_ptr<LocationServices> services) : services(std::move(services)) {}

    int authorizationStatus() const override { return services->status; }
    void requestWhenInUseAuthorization() override { ++services->authorizationRequests; }
    bool locationServicesEnabled() const override { return services->enabled; }
    void startMonitoringSignificantLocationChanges() override {}
    void stopMonitoringSignificantLocationChanges() override { ++services->monitoringStops; }
    std::optional<QGeoPositionInfo> location() const override { return std::nullopt; }

private:
    std::shared_ptr<LocationServices> services;
};

// Stands still until a test moves the instant, so the age of cached trips and the times in the
// menu do not depend on how long a test takes.
class SteppingClock final : public Clock {
public:
    QDateTime now() const override { return instant; }
    QDateTime instant = AppModel::defaultTestNow();
};

QList<Trip> fixtureTrips()
{
    // Asked at the instant at which SteppingClock starts too, so the trips fit the clock from
    // which the menus are built.
    FixtureProvider fixtures(FixtureProvider::defaultDirectory(), u"multi-leg"_s);
    return TestSupport::runTask(fixtures.trips(u"a"_s, u"b"_s, AppModel::defaultTestNow())).value.value();
}

Station station(const QString &id, const QString &name)
{
    return Station(id, name);
}

// A model over fakes, for the cases the test wiring cannot reach.
struct RigOptions {
    // When empty, the model keeps its provider through a change of language.
    AppModel::ProviderFactory factory;
    std::optional<QString> loginItemStatus;
    bool loginItemRefuses = false;
};

struct Rig {
    explicit Rig(RigOptions options = {})
    {
        // Empty answers come first, so that a start without further preparation succeeds, with no
        // stations and no trips.
        provider->answerStations({});
        provider->answerTrips({});
        reporter = std::make_shared<TelemetryReporter>(sink, clock, true);
        auto loginItem = std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(options.loginItemStatus, options.loginItemRefuses),
            u"Dovrel"_s);
        // The times are short to keep the tests quick: 40 ms between two passes of the refresh
        // loop and 30 ms between typing and sending a search. Tests that need other times or
        // another provider replace this model and keep the rest of the rig.
        model = std::make_unique<AppModel>(store, provider, clock, false, false, reporter, nullptr, false,
                                           std::nullopt, options.factory, loginItem,
                                           AppModel::Timing{std::chrono::milliseconds(40), std::chrono::milliseconds(30)});
    }

    // Writes to the store behind the model's back. The model's own list of connections stays as it
    // was until the model next reads the store, which refusedAddReturnsTextInTheUsersLanguage
    // relies on.
    Connection save(const Station &origin, const Station &destination)
    {
        const Connection connection{QUuid::createUuid(), origin, destination};
        store->add(connection);
        return connection;
    }

    // Builds the menu that the model ought to show, taking connections, settings and time from the
    // model and the clock as they are at the call. It therefore has to be called after the refresh
    // under test. The caller states what the case is about: active connection, trips, notice and
    // staleness.
    MenuState expectedMenu(const std::optional<Connection> &active, const QList<Trip> &trips,
                           const std::optional<QString> &notice, bool isStale = false) const
    {
        const Settings &settings = model->settings();
        return MenuState::make(model->connections(), active, trips, clock->now(), TimeZone::zurich(),
                               settings.language, notice, isStale, settings.showTrackInMenuBar,
                               TripPreferences::fromPercent(settings.transferPenaltyPercent));
    }

    // These are shared with the model, so a test can script them after the model was made. It can
    // also read the recorded requests after the model has gone, as
    // loopEndsWithoutRefreshWhenTheModelGoes does.
    std::shared_ptr<DovrelStore> store = std::make_shared<DovrelStore>(std::make_shared<MemoryStorage>(), u"en"_s);
    std::shared_ptr<ScriptedTransportProvider> provider = std::make_shared<ScriptedTransportProvider>();
    std::shared_ptr<SteppingClock> clock = std::make_shared<SteppingClock>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<TelemetryReporter> reporter;
    std::unique_ptr<AppModel> model;
};

AppModel::Launch testLaunch(const QList<std::pair<QString, QString>> &variables = {},
                            const QStringList &languages = {u"en-CH"_s})
{
    // Starts empty instead of from the process's own environment, so that variables set on the
    // machine cannot change a test.
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return AppModel::Launch{{u"dovrel"_s, u"-DovrelUITestMode"_s}, environment, languages};
}

std::unique_ptr<AppModel> testModel(const QList<std::pair<QString, QString>> &variables = {},
                                    const QStringList &languages = {u"en-CH"_s})
{
    // A minute between refreshes keeps a timed refresh from falling into a test that counts menu
    // changes, while a search still waits only 30 ms.
    return AppModel::makeAppModel(testLaunch(variables, languages),
                                  AppModel::Timing{std::chrono::milliseconds(60'000), std::chrono::milliseconds(30)});
}

// Without the test argument the live wiring is chosen. That one reads Info.conf and writes the
// login entry in the configuration folder, so initTestCase must have redirected the folder first.
AppModel::Launch liveLaunch()
{
    return AppModel::Launch{{u"dovrel"_s}, QProcessEnvironment(), {u"en-CH"_s}};
}

QByteArray fixtureFile(const QString &name)
{
    return TestSupport::readFile(QStringLiteral(DOVREL_TEST_FIXTURES) + u'/' + name);
}

// A live model over the given Info.conf, with one saved connection and the given language.
std::unique_ptr<AppModel> liveModel(const QByteArray &info, const QString &language = u"en"_s)
{
    // Has to be written before the model is made, because the configuration decides then which
    // provider the model gets and whether it has a factory for others.
    TestSupport::writeFile(InfoDictionary::standardFilePaths().constFirst(), info);
    auto model = AppModel::makeAppModel(liveLaunch());
    DovrelStore &store = model->store();
    // The live tests share one configuration folder, so a store may still hold what an earlier row
    // saved. Connections, activation and settings are therefore replaced as a whole and not added
    // to.
    store.replaceAll({Connection{QUuid::createUuid(), Scenario::defaultOrigin(), Scenario::defaultDestination()}});
    store.setActivation(std::nullopt);
    Settings settings = Settings::firstRun(language);
    // Marked as seen, so that the first-run notice plays no part in the notices the rows expect.
    settings.hasSeenFirstRunNotice = true;
    store.update(settings);
    return model;
}

// What applySettings gives when the settings were stored.
const std::optional<std::optional<QString>> applied{std::in_place};

// Works on its own copy, so the settings passed in stay as they were and can be applied again
// later to go back.
Settings with(Settings settings, const std::function<void(Settings &)> &change)
{
    change(settings);
    return settings;
}

} // namespace

class AppModelTests : public QObject {
    Q_OBJECT

private:
    // The live wiring keeps its settings file and its login item in here.
    QTemporaryDir configHome;

private slots:
    void initTestCase();

    void launchArgumentChoosesTheTestWiring_data();
    void launchArgumentChoosesTheTestWiring();
    void parseNowOverride_data();
    void parseNowOverride();
    void parseLocationOverride_data();
    void parseLocationOverride();
    void parsePermissionOverride_data();
    void parsePermissionOverride();
    void testWiringDefaults();
    void testWiringReadsItsVariables();
    void firstRunFlag_data();
    void firstRunFlag();
    void launchAtLoginStoresFirstRunSettings();
    void bothWiringsWaitTheStandardIntervals();
    void liveWiringWithoutAUsableConfigurationSaysSo_data();
    void liveWiringWithoutAUsableConfigurationSaysSo();
    void liveChainOverTheService_data();
    void liveChainOverTheService();
    void liveLoginItemIsTheRunningProgram();

    void refreshPaths_data();
    void refreshPaths();
    void refreshWithoutConnectionKeepsLastError();
    void equalMenuNotifiesNobody();
    void cacheFallbackMarksTheMenuStale_data();
    void cacheFallbackMarksTheMenuStale();
    void loopWaitsAndEndsAfterOneMorePassWhenCancelled();
    void loopSleepsAFullIntervalAfterEachPass();
    void loopEndsWithoutRefreshWhenTheModelGoes();

    void burstOfTypingSendsOneTrimmedSearch();
    void shortTextSendsNothing_data();
    void shortTextSendsNothing();
    void staleSearchResultIsDropped_data();
    void staleSearchResultIsDropped();
    void searchKeepsOldResultsWhileWaitingAndEmptiesOnFailure();
    void refusedAddReturnsTextInTheUsersLanguage_data();
    void refusedAddReturnsTextInTheUsersLanguage();
    void removalClearsThePickAndRefreshes();

    void startSeedsAndSuppressesTheFirstRunNotice_data();
    void startSeedsAndSuppressesTheFirstRunNotice();
    void loginItemNotice_data();
    void loginItemNotice();
    void languageChangeReplacesTheProviderOnlyWithAFactory_data();
    void languageChangeReplacesTheProviderOnlyWithAFactory();
    void applySettingsRecordsChangesUnderTheNewFlag_data();
    void applySettingsRecordsChangesUnderTheNewFlag();
    void locationFollowsTheOptInAndTheOverride_data();
    void locationFollowsTheOptInAndTheOverride();
    void locationPermissionFromTheMonitor_data();
    void locationPermissionFromTheMonitor();
    void noUpdaterWithoutPermissionToStartOne();
    void updaterIsMadeOnceAndFollowsTheSetting_data();
    void updaterIsMadeOnceAndFollowsTheSetting();

    void testWiringRunsEndToEnd();
};

// MARK: construction

void AppModelTests::launchArgumentChoosesTheTestWiring_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("isTest");
    QTest::newRow("last") << QStringList{u"dovrel"_s, u"-DovrelUITestMode"_s} << true;
    QTest::newRow("among others") << QStringList{u"dovrel"_s, u"-x"_s, u"-DovrelUITestMode"_s, u"y"_s} << true;
    QTest::newRow("none") << QStringList{u"dovrel"_s} << false;
    // The argument has to match as a whole and in its capitals: a second dash in front or small
    // letters make it a different one. Its position in the list does not matter, as the row with
    // others around it shows.
    QTest::newRow("contained in another") << QStringList{u"dovrel"_s, u"--DovrelUITestMode"_s} << false;
    QTest::newRow("other capitalisation") << QStringList{u"dovrel"_s, u"-dovreluitestmode"_s} << false;
}

void AppModelTests::launchArgumentChoosesTheTestWiring()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, isTest);
    QCOMPARE(AppModel::isTestLaunch(arguments), isTest);
}

void AppModelTests::parseNowOverride_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("utc") << u"2026-08-06T10:40:00Z"_s << AppModel::defaultTestNow();
    // 12:40 at an offset of two hours is 10:40 UTC, the same instant as in the row above: the
    // offset is applied and not dropped.
    QTest::newRow("offset") << u"2026-08-06T12:40:00+02:00"_s << AppModel::defaultTestNow();
    // From here on the expected value is an invalid QDateTime, which means that nothing is parsed.
    // The form is strict: a T in the middle, seconds without fractions, and a zone or offset at
    // the end.
    QTest::newRow("space for T") << u"2026-08-06 10:40:00Z"_s << QDateTime();
    QTest::newRow("no seconds") << u"2026-08-06T10:40Z"_s << QDateTime();
    QTest::newRow("fractions") << u"2026-08-06T10:40:00.5Z"_s << QDateTime();
    QTest::newRow("no zone") << u"2026-08-06T10:40:00"_s << QDateTime();
    // This has the right form but no such month exists, so checking the form alone would not be
    // enough.
    QTest::newRow("impossible month") << u"2026-13-06T10:40:00Z"_s << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
}

void AppModelTests::parseNowOverride()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = AppModel::parseNowOverride(text);
    // The validity of the expected time doubles as the expected outcome, so no extra column is
    // needed for the refused texts.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void AppModelTests::parseLocationOverride_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("plain") << u"47.3476,8.5334"_s << true << 47.3476 << 8.5334;
    QTest::newRow("spaces and tabs") << u" 47.3476 ,\t8.5334 "_s << true << 47.3476 << 8.5334;
    QTest::newRow("negative and exponent") << u"-33.9,1.8e1"_s << true << -33.9 << 18.0;
    // Pieces between commas that are not numbers are passed over, and so are the empty ones in the
    // next row. What counts is that exactly two numbers remain, the first being the latitude.
    QTest::newRow("word first") << u"home,47.3476,8.5334"_s << true << 47.3476 << 8.5334;
    QTest::newRow("empty pieces") << u",47.3476,,8.5334,"_s << true << 47.3476 << 8.5334;
    QTest::newRow("semicolon") << u"47.3476;8.5334"_s << false << 0.0 << 0.0;
    // Spaces and tabs around a number are allowed, a line break is not. The first piece is then no
    // number, just one number remains, and the text is refused.
    QTest::newRow("line break after a number") << u"47.3476\n,8.5334"_s << false << 0.0 << 0.0;
    QTest::newRow("three numbers") << u"47,8,1"_s << false << 0.0 << 0.0;
    // A decimal comma cannot be told from the separator, so this reads as latitude 47 and
    // longitude 3 and is accepted.
    QTest::newRow("decimal comma") << u"47,3"_s << true << 47.0 << 3.0;
    // A number must fill its piece: with the letters attached neither piece counts, and no number
    // remains.
    QTest::newRow("unit after a number") << u"47.3476N,8.5334E"_s << false << 0.0 << 0.0;
    QTest::newRow("empty") << QString() << false << 0.0 << 0.0;
}

void AppModelTests::parseLocationOverride()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const auto parsed = AppModel::parseLocationOverride(text);
    QCOMPARE(parsed.has_value(), parses);
    if (parsed)
        QCOMPARE(*parsed, (Coordinate{latitude, longitude}));
}

void AppModelTests::parsePermissionOverride_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<LocationPermission>>("expected");
    QTest::newRow("notDetermined") << u"notDetermined"_s << std::optional(LocationPermission::notDetermined);
    QTest::newRow("granted") << u"granted"_s << std::optional(LocationPermission::granted);
    QTest::newRow("denied") << u"denied"_s << std::optional(LocationPermission::denied);
    QTest::newRow("servicesOff") << u"servicesOff"_s << std::optional(LocationPermission::servicesOff);
    // The names must match exactly, with their capitals and without padding. Another text gives no
    // override at all, not some default permission.
    QTest::newRow("capitalised") << u"ServicesOff"_s << std::optional<LocationPermission>();
    QTest::newRow("padded") << u" denied"_s << std::optional<LocationPermission>();
    QTest::newRow("empty") << QString() << std::optional<LocationPermission>();
}

void AppModelTests::parsePermissionOverride()
{
    QFETCH(QString, text);
    QFETCH(std::optional<LocationPermission>, expected);
    QCOMPARE(AppModel::parsePermissionOverride(text), expected);
}

void AppModelTests::testWiringDefaults()
{
    const auto model = testModel();
    // The cast shows which kind of provider stands behind the interface. It gives null for another
    // kind, so it is verified before its first use.
    const auto *fixtures = dynamic_cast<const FixtureProvider *>(model->provider().get());
    QVERIFY(fixtures);
    QCOMPARE(fixtures->directory(), FixtureProvider::defaultDirectory());
    QCOMPARE(fixtures->scenario(), u"multi-leg"_s);
    QVERIFY(!fixtures->failure());
    QCOMPARE(model->clock().now(), AppModel::defaultTestNow());
    QVERIFY(!model->seedsConnection());
    QVERIFY(model->suppressesFirstRunNotice());
    QVERIFY(!model->startsUpdater());
    QVERIFY(!model->hasProviderFactory());
    QVERIFY(!model->permissionOverride());
    QVERIFY(dynamic_cast<FixedLocationProvider *>(model->injectedLocation().get()));
    // A location provider is in place even without a position to give; it then answers that it
    // knows none.
    QCOMPARE(TestSupport::runTask(model->injectedLocation()->currentPosition()).value.value(), std::optional<Coordinate>());
    QCOMPARE(model->loginItem().currentStatus(), AshvarneLoginItem::LoginItemStatus::notRegistered);
    // The scripted item was not told to refuse, so applying the wish moves it from notRegistered
    // to enabled.
    QCOMPARE(model->loginItem().apply(true), AshvarneLoginItem::LoginItemStatus::enabled);

    // Nothing has been loaded before start: menu, connections and settings still have the values
    // of newly made objects, and neither an updater nor a location provider is in use.
    QCOMPARE(model->menu(), MenuState());
    QVERIFY(model->connections().isEmpty());
    QCOMPARE(model->settings(), Settings());
    QVERIFY(!model->lastError());
    QVERIFY(!model->loginItemNotice());
    QVERIFY(model->searchResults().isEmpty());
    QVERIFY(!model->isSearching());
    QVERIFY(!model->updater());
    QVERIFY(!model->location());
    // With neither a monitor nor an override to ask, the permission reads as granted.
    QCOMPARE(model->locationPermission(), LocationPermission::granted);
}

void AppModelTests::testWiringReadsItsVariables()
{
    const auto model = testModel({{u"DOVREL_FIXTURES"_s, u"/tmp/elsewhere"_s},
                                  {u"DOVREL_FIXTURE"_s, QString()},
                                  {u"DOVREL_NOW"_s, u"2026-01-02T03:04:05Z"_s},
                                  {u"DOVREL_SEED"_s, u"1"_s},
                                  {u"DOVREL_LOCATION"_s, u"47.5, 8.25"_s},
                                  {u"DOVREL_LOCATION_PERMISSION"_s, u"servicesOff"_s},
                                  {u"DOVREL_LOGINITEM_STATUS"_s, u"requiresApproval"_s},
                                  {u"DOVREL_LOGINITEM_REFUSES"_s, u"1"_s}});
    const auto *fixtures = dynamic_cast<const FixtureProvider *>(model->provider().get());
    QVERIFY(fixtures);
    QCOMPARE(fixtures->directory(), u"/tmp/elsewhere"_s);
    QCOMPARE(fixtures->scenario(), QString());
    QCOMPARE(model->clock().now(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QVERIFY(model->seedsConnection());
    QCOMPARE(model->permissionOverride(), std::optional(LocationPermission::servicesOff));
    QCOMPARE(TestSupport::runTask(model->injectedLocation()->currentPosition()).value.value(),
             std::optional(Coordinate{47.5, 8.25}));
    // This item was told to refuse, so asking it to unregister leaves the status given by the
    // variable.
    QCOMPARE(model->loginItem().apply(false), AshvarneLoginItem::LoginItemStatus::requiresApproval);
}

void AppModelTests::firstRunFlag_data()
{
    QTest::addColumn<std::optional<QString>>("value");
    QTest::addColumn<bool>("suppressed");
    // The first-run notice is let through for exactly 1. The other values, true and a 1 with a
    // trailing space among them, leave it suppressed, as if the variable were not set.
    QTest::newRow("exactly 1") << std::optional(u"1"_s) << false;
    QTest::newRow("0") << std::optional(u"0"_s) << true;
    QTest::newRow("true") << std::optional(u"true"_s) << true;
    QTest::newRow("1 with a space") << std::optional(u"1 "_s) << true;
    QTest::newRow("unset") << std::optional<QString>() << true;
}

void AppModelTests::firstRunFlag()
{
    QFETCH(std::optional<QString>, value);
    QFETCH(bool, suppressed);
    QList<std::pair<QString, QString>> variables;
    if (value)
        variables.append({u"DOVREL_FIRST_RUN"_s, *value});
    const auto model = testModel(variables);
    QCOMPARE(model->suppressesFirstRunNotice(), suppressed);
    QVERIFY(TestSupport::runTask(model->start()).finished);
    // Where the notice is suppressed, start marks it as seen in the settings; otherwise it stays
    // unseen.
    QCOMPARE(model->settings().hasSeenFirstRunNotice, suppressed);
}

void AppModelTests::launchAtLoginStoresFirstRunSettings()
{
    const auto model = testModel({{u"DOVREL_LAUNCH_AT_LOGIN"_s, u"1"_s}}, {u"it-IT"_s});
    // The language list holds only Italian here, and the first-run settings come out in English.
    Settings expected = Settings::firstRun(u"en"_s);
    expected.launchAtLogin = true;
    // The wish is in the store as soon as the model is made, before start. After start the login
    // item has followed it and is enabled.
    QCOMPARE(model->store().settings(), expected);
    QVERIFY(TestSupport::runTask(model->start()).finished);
    QCOMPARE(model->loginItem().currentStatus(), AshvarneLoginItem::LoginItemStatus::enabled);
}

void AppModelTests::initTestCase()
{
    QVERIFY(configHome.isValid());
    // Applies to the whole process. Qt Test calls this function before the first test, so
    // Info.conf, the settings and the login entry of the live wiring go to the temporary folder
    // and not to the user's own.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
}

void AppModelTests::bothWiringsWaitTheStandardIntervals()
{
    for (const AppModel::Launch &launch : {testLaunch(), liveLaunch()}) {
        // No Timing is passed here, unlike in testModel, so the built-in values apply: a minute
        // between refreshes and 300 ms between typing and searching.
        const auto model = AppModel::makeAppModel(launch);
        QCOMPARE(model->timings().refreshInterval, std::chrono::milliseconds(60'000));
        QCOMPARE(model->timings().searchDelay, std::chrono::milliseconds(300));
    }
}

void AppModelTests::liveWiringWithoutAUsableConfigurationSaysSo_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("samples");
    // The sample notice is built with the path of the configuration file. initTestCase has already
    // run at this point, so the path lies in the temporary folder, as it does for the model.
    const QString file = InfoDictionary::standardFilePaths().constFirst();
    QTest::newRow("no configuration") << QByteArray("CFBundleName=Dovrel\n") << u"en"_s
                                      << Strings::sampleTrips(file, u"en"_s) << true;
    // Keys that are present but left blank count as no configuration, so this row gets sample
    // trips like the one above, with the notice in its own language.
    QTest::newRow("the example left blank, German") << QByteArray("OJPEndpoint=\nOJPAPIKey= \n") << u"de"_s
                                                    << Strings::sampleTrips(file, u"de"_s) << true;
    // An endpoint without a key is a configuration begun but not completed. That is an error and
    // no reason for sample trips.
    QTest::newRow("no key") << QByteArray("OJPEndpoint=https://timetable.example/ojp20\n") << u"fr"_s
                            << ConfigError::missing(AppConfig::Key::ojpAPIKey).description() << false;
    // Plain http is refused even with a key present, and the error text carries the endpoint as
    // written.
    QTest::newRow("refused endpoint")
        << QByteArray("OJPAPIKey=k\nOJPEndpoint=http://timetable.example/ojp20\n") << u"en"_s
        << ConfigError::malformedURL(AppConfig::Key::ojpEndpoint, u"http://timetable.example/ojp20"_s).description()
        << false;
}

// Sample trips always say so; a configuration that cannot be used shows its error and no trips.
void AppModelTests::liveWiringWithoutAUsableConfigurationSaysSo()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, language);
    QFETCH(QString, notice);
    QFETCH(bool, samples);
    const auto model = liveModel(info, language);
    // Neither sample trips nor a configuration error comes with a factory, so a change of language
    // would keep the provider.
    QVERIFY(!model->hasProviderFactory());
    QCOMPARE(dynamic_cast<FixtureProvider *>(model->provider().get()) != nullptr, samples);
    QCOMPARE(dynamic_cast<FailingTransportProvider *>(model->provider().get()) != nullptr, !samples);

    QVERIFY(TestSupport::runTask(model->start()).finished);
    QCOMPARE(model->menu().notice, std::optional(notice));
    QCOMPARE(model->menu().title.line.has_value(), samples);
    // Sample trips have their notice in the menu without counting as an error. A configuration
    // error appears in both places.
    QCOMPARE(model->lastError(), samples ? std::nullopt : std::optional(notice));

    model->searchStations(u"Zürich"_s);
    // The search has to end with either provider; with the failing one it ends without results.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isSearching(), bound);
    QCOMPARE(model->searchResults().isEmpty(), !samples);
}

void AppModelTests::liveChainOverTheService_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<std::optional<QString>>("notice");
    QTest::newRow("trips served") << 200 << std::optional<QString>();
    QTest::newRow("key refused") << 401 << std::optional(TransportError::unauthorized().description());
}

// Cache over request counting over the client over the HTTP session, with the live limits.
void AppModelTests::liveChainOverTheService()
{
    QFETCH(int, status);
    QFETCH(std::optional<QString>, notice);
    TestSupport::LocalHttpServer server;
    // The refusal is sent without a body, so the status alone has to lead to the text about the
    // key.
    server.answer(status, status == 200 ? fixtureFile(u"direct/trips.xml"_s) : QByteArray());
    const auto model = liveModel("OJPAPIKey=live-key\nOJPEndpoint=" + server.url().toEncoded() + "\n");
    QVERIFY(model->hasProviderFactory());

    // Each cast below starts from the layer found by the one before it. The check after each cast
    // therefore has to come before the next step, or a layer of another kind would be used as a
    // null pointer.
    const auto *cache = dynamic_cast<const CachingTransportProvider *>(model->provider().get());
    QVERIFY(cache);
    // The lifetime of cached trips is given in seconds, while the session's two limits below are
    // in milliseconds: 20 s for a transfer and 60 s in total.
    QCOMPARE(cache->tripTTL(), 60.0);
    const auto *counter = dynamic_cast<const InstrumentedTransportProvider *>(cache->upstreamProvider().get());
    QVERIFY(counter);
    const auto *client = dynamic_cast<const OJPClient *>(counter->upstreamProvider().get());
    QVERIFY(client);
    QCOMPARE(client->endpoint(), server.url());
    QCOMPARE(client->language(), u"en"_s);
    const auto *session = dynamic_cast<const URLSessionAdapter *>(client->httpSession().get());
    QVERIFY(session);
    QCOMPARE(session->transferTimeout(), std::chrono::milliseconds(20'000));
    QCOMPARE(session->totalTimeout(), std::chrono::milliseconds(60'000));

    QVERIFY(TestSupport::runTask(model->start()).finished);
    // The whole start costs one request, for the single saved connection, and a refused key is not
    // tried a second time.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().headers.value("authorization"), QByteArray("Bearer live-key"));
    QCOMPARE(model->menu().notice, notice);
    if (status == 200)
        QCOMPARE(model->menu().title.text(), u"IC1 14:22"_s);
    else
        QVERIFY(!model->menu().title.line);
}

// The login item registers this very program, under its own file name.
void AppModelTests::liveLoginItemIsTheRunningProgram()
{
    const auto model = AppModel::makeAppModel(liveLaunch());
    const QString entry = AshvarneLoginItem::SystemLoginItem::autostartFolder() + u'/'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + u".desktop"_s;
    // Set up before anything is registered, so that the entry is removed even if a check below
    // leaves the function early.
    const auto unregister = qScopeGuard([&] { model->loginItem().apply(false); });

    QCOMPARE(model->loginItem().apply(true), AshvarneLoginItem::LoginItemStatus::enabled);
    QFile file(entry);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry));
    // The entry has to name the full path of the running program, which here is the test itself.
    QVERIFY(file.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
}

// MARK: refresh

void AppModelTests::refreshPaths_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<std::optional<QString>>("notice");
    QTest::newRow("success") << std::exception_ptr() << std::optional<QString>();
    // No results is not an error for the user: as after success there is no notice, but the menu
    // has no trips.
    QTest::newRow("no results") << std::make_exception_ptr(TransportError::noResults()) << std::optional<QString>();
    QTest::newRow("http") << std::make_exception_ptr(TransportError::http(503))
                          << std::optional(TransportError::http(503).description());
    QTest::newRow("unauthorized") << std::make_exception_ptr(TransportError::unauthorized())
                                  << std::optional(TransportError::unauthorized().description());
    // An exception from outside the transport errors is caught as well, and its own text becomes
    // the notice.
    QTest::newRow("not a transport error") << std::make_exception_ptr(std::runtime_error("disk gone"))
                                           << std::optional(u"disk gone"_s);
}

void AppModelTests::refreshPaths()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(std::optional<QString>, notice);
    Rig rig;
    const Connection connection = rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    const QList<Trip> trips = fixtureTrips();
    rig.provider->answerTrips(trips);
    TestSupport::runTask(rig.model->start());
    QVERIFY(!rig.model->lastError());

    // An earlier failure is put in place first, so that success and no results have to clear the
    // error and do not just find it empty.
    rig.provider->failure = std::make_exception_ptr(TransportError::network(u"earlier"_s));
    TestSupport::runTask(rig.model->refresh());
    QVERIFY(rig.model->lastError());
    // A null pointer here makes the provider answer again with the trips set above.
    rig.provider->failure = failure;
    TestSupport::runTask(rig.model->refresh());

    const ScriptedTransportProvider::TripRequest &request = rig.provider->tripRequests.last();
    QCOMPARE(std::make_pair(request.from, request.to), std::make_pair(connection.origin.id, connection.destination.id));
    QCOMPARE(request.limit, 4);
    QCOMPARE(rig.model->lastError(), notice);
    // After a failure the trips of the first refresh are gone from the menu, because this provider
    // keeps none. Holding on to old trips is the cache's work, tested in
    // cacheFallbackMarksTheMenuStale.
    QCOMPARE(rig.model->menu(), rig.expectedMenu(connection, failure ? QList<Trip>() : trips, notice));
}

void AppModelTests::refreshWithoutConnectionKeepsLastError()
{
    Rig rig;
    const Connection connection = rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    rig.provider->failure = std::make_exception_ptr(TransportError::rateLimited());
    TestSupport::runTask(rig.model->start());
    QCOMPARE(rig.model->lastError(), std::optional(TransportError::rateLimited().description()));

    TestSupport::runTask(rig.model->removeConnection(connection));
    // The removal refreshes too, but with no connection left there is nothing to ask, so the count
    // stays at 1. No answer comes to replace the error, which therefore stays, while the menu no
    // longer shows a notice.
    QCOMPARE(rig.provider->tripRequests.size(), 1);
    QCOMPARE(rig.model->lastError(), std::optional(TransportError::rateLimited().description()));
    QCOMPARE(rig.model->menu(), rig.expectedMenu(std::nullopt, {}, std::nullopt));
}

void AppModelTests::equalMenuNotifiesNobody()
{
    Rig rig;
    rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    rig.provider->answerTrips(fixtureTrips());
    TestSupport::runTask(rig.model->start());
    // A card shows that the menu has content, so the silence below does not come from comparing
    // two empty menus.
    QVERIFY(rig.model->menu().card);
    QSignalSpy menuChanges(rig.model.get(), &AppModel::menuChanged);
    QSignalSpy errorChanges(rig.model.get(), &AppModel::lastErrorChanged);
    // Trips are requested again and come back the same. The model compares the new menu and error
    // with the old ones and signals neither.
    TestSupport::runTask(rig.model->refresh());
    QCOMPARE(menuChanges.size(), 0);
    QCOMPARE(errorChanges.size(), 0);

    // An hour later the same trips give a different menu, so the change comes from the clock and
    // not from the answer. The three requests are the start and the two refreshes.
    rig.clock->instant = rig.clock->instant.addSecs(3600);
    TestSupport::runTask(rig.model->refresh());
    QCOMPARE(menuChanges.size(), 1);
    QCOMPARE(rig.provider->tripRequests.size(), 3);
}

void AppModelTests::cacheFallbackMarksTheMenuStale_data()
{
    QTest::addColumn<bool>("overTheNetwork");
    QTest::newRow("upstream fails") << false;
    QTest::newRow("service trickles past the deadline") << true;
}

void AppModelTests::cacheFallbackMarksTheMenuStale()
{
    QFETCH(bool, overTheNetwork);
    Rig rig;
    const Connection connection = rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    const QByteArray answer = fixtureFile(u"multi-leg/trips.xml"_s);
    TestSupport::LocalHttpServer server;
    // Server and fake are both prepared in both rows; which of them is asked depends on the
    // upstream chosen below.
    server.answer(200, answer);
    const QList<Trip> trips = fixtureTrips();
    auto fake = std::make_shared<ScriptedTransportProvider>();
    fake->answerTrips(trips);
    std::shared_ptr<TransportProvider> upstream = fake;
    if (overTheNetwork) {
        upstream = std::make_shared<OJPClient>(
            AppConfig{server.url(), u"key"_s, std::nullopt}, u"en"_s,
            std::make_shared<URLSessionAdapter>(std::make_shared<QNetworkAccessManager>(), std::chrono::milliseconds(300),
                                                URLSessionAdapter::defaultMaximumBodySize,
                                                std::chrono::milliseconds(600)));
    }
    // Takes the place of the rig's model to put a cache in front of the upstream. The cache gets
    // the rig's clock, so its trips grow old when the test moves the clock and not while it waits.
    rig.model = std::make_unique<AppModel>(rig.store, std::make_shared<CachingTransportProvider>(upstream, rig.clock, 60),
                                           rig.clock, false, false, rig.reporter, nullptr, false, std::nullopt,
                                           nullptr, std::make_shared<AshvarneLoginItem::LoginItem>(
                                               std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(std::nullopt, false),
                                               u"Dovrel"_s));
    TestSupport::runTask(rig.model->start());
    QVERIFY(!rig.model->menu().isStale);
    QCOMPARE(rig.model->menu(), rig.expectedMenu(connection, trips, std::nullopt));

    // 120 s is past the cache's lifetime of 60 s, so the cache can no longer answer alone and has
    // to ask upstream. When that fails, it falls back on the trips it still holds.
    rig.clock->instant = rig.clock->instant.addSecs(120);
    fake->failure = std::make_exception_ptr(TransportError::network(u"offline"_s));
    // The answer comes in pieces 100 ms apart. Each pause is below the transfer limit of 300 ms,
    // so it is the total limit of 600 ms that ends the request.
    server.trickle(answer, 64, std::chrono::milliseconds(100));
    TestSupport::runTask(rig.model->refresh());
    QVERIFY(rig.model->menu().isStale);
    // A fallback is not an error for the user: the old trips are shown and just marked as stale.
    QVERIFY(!rig.model->lastError());
    QCOMPARE(rig.model->menu(), rig.expectedMenu(connection, trips, std::nullopt, true));

    // Both upstreams answer again, and the next refresh takes the mark away.
    fake->failure = nullptr;
    server.answer(200, answer);
    TestSupport::runTask(rig.model->refresh());
    QVERIFY(!rig.model->menu().isStale);
}

void AppModelTests::loopWaitsAndEndsAfterOneMorePassWhenCancelled()
{
    Rig rig;
    rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    // With a minute between passes no timed pass can fall into this test, so a request that does
    // appear must have another cause.
    rig.model = std::make_unique<AppModel>(
        rig.store, rig.provider, rig.clock, false, false, rig.reporter, nullptr, false, std::nullopt, nullptr,
        std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(std::nullopt, false), u"Dovrel"_s),
        AppModel::Timing{std::chrono::milliseconds(60'000), std::chrono::milliseconds(30)});

    rig.model->startRefreshLoop();
    QTest::qWait(50);
    // The loop sleeps before its first pass, so starting it sends nothing yet.
    QCOMPARE(rig.provider->tripRequests.size(), 0);

    // A second start cancels the first loop in its sleep: it wakes, passes once more and ends.
    rig.model->startRefreshLoop();
    QTRY_COMPARE_WITH_TIMEOUT(rig.provider->tripRequests.size(), 1, bound);
    QTRY_COMPARE_WITH_TIMEOUT(rig.sink->names().count(Signal(Signal::DailyHeartbeat{}).name()), 1, bound);
    QTest::qWait(50);
    // Still one request after another 50 ms: the cancelled loop did not go round again, and its
    // successor is asleep for a minute.
    QCOMPARE(rig.provider->tripRequests.size(), 1);
    QVERIFY(rig.model->isRefreshLoopRunning());
}

void AppModelTests::loopEndsWithoutRefreshWhenTheModelGoes()
{
    Rig rig;
    rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    rig.model->startRefreshLoop();
    // Two requests show that the loop really repeats, every 40 ms or a little more, before the
    // model is taken away.
    QTRY_VERIFY_WITH_TIMEOUT(rig.provider->tripRequests.size() >= 2, bound);

    rig.model.reset();
    const qsizetype requests = rig.provider->tripRequests.size();
    // Three intervals of 40 ms, time enough for a loop that survived the model to send another
    // request.
    QTest::qWait(120);
    QCOMPARE(rig.provider->tripRequests.size(), requests);
}

// Each pass sleeps the whole interval after the previous one ended, however long that took.
void AppModelTests::loopSleepsAFullIntervalAfterEachPass()
{
    constexpr std::chrono::milliseconds interval{200};
    // Timers may fire a little early; a loop that does not wait waits nothing at all.
    constexpr std::chrono::milliseconds leastWait = interval * 3 / 4;
    Rig rig;
    rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    // An answer takes 300 ms, longer than the interval of 200 ms. A loop that counted from the
    // start of a pass would be late already and go on at once, with a wait near 0, while at least
    // 150 ms is demanded.
    rig.provider->delay = std::chrono::milliseconds(300);
    rig.model = std::make_unique<AppModel>(
        rig.store, rig.provider, rig.clock, false, false, rig.reporter, nullptr, false, std::nullopt, nullptr,
        std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(std::nullopt, false), u"Dovrel"_s),
        AppModel::Timing{interval, std::chrono::milliseconds(30)});
    // Taken before the loop starts, so that the wait ahead of the first pass is measured as well.
    const auto loopStart = std::chrono::steady_clock::now();

    rig.model->startRefreshLoop();
    // Two ends and three starts are enough for the two gaps compared below, from end 0 to start 1
    // and from end 1 to start 2. The third pass may still be under way.
    QTRY_VERIFY_WITH_TIMEOUT(rig.provider->tripEnds.size() >= 2 && rig.provider->tripStarts.size() >= 3, bound);
    QVERIFY(rig.provider->tripStarts[0] - loopStart >= leastWait);
    for (int pass = 1; pass < 3; ++pass)
        QVERIFY(rig.provider->tripStarts[pass] - rig.provider->tripEnds[pass - 1] >= leastWait);
}

// MARK: connections and station search

void AppModelTests::burstOfTypingSendsOneTrimmedSearch()
{
    Rig rig;
    const QList<Station> bern{station(u"8507000"_s, u"Bern"_s)};
    rig.provider->answerStations(bern);
    rig.model->searchStations(u" B"_s);
    for (const QString &text : {u" Be"_s, u" Ber"_s, u" Bern "_s}) {
        rig.model->searchStations(text);
        // The model counts as searching from the moment it accepts the text, while the delay is
        // still running and nothing has been sent.
        QVERIFY(rig.model->isSearching());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
    // Four calls within the 30 ms delay give one query, because each new text takes the place of
    // the waiting one. The spaces around the last text are removed before it is sent.
    QCOMPARE(rig.provider->stationQueries, QStringList{u"Bern"_s});
    QCOMPARE(rig.model->searchResults(), bern);
}

void AppModelTests::shortTextSendsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("spaces only") << u"   "_s;
    QTest::newRow("one letter in spaces") << u"  Z \n"_s;
    // The letter and its accent are two code units but count as one letter, so this text is too
    // short as well.
    QTest::newRow("one letter with a combining accent") << u"e\u0301"_s;
}

void AppModelTests::shortTextSendsNothing()
{
    QFETCH(QString, text);
    Rig rig;
    rig.provider->answerStations({station(u"8503000"_s, u"Zürich HB"_s)});
    // A first search fills the results, so that the short text has something to empty.
    rig.model->searchStations(u"Zür"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->searchResults().isEmpty(), bound);

    // This search is still in its delay when the short text follows. The short text has to cancel
    // it and also empty the older results at once, without waiting.
    rig.model->searchStations(u"Zürich"_s);
    rig.model->searchStations(text);
    QVERIFY(rig.model->searchResults().isEmpty());
    QVERIFY(!rig.model->isSearching());
    // 80 ms is more than twice the delay of 30 ms, so a search that was not cancelled would have
    // reached the provider by now.
    QTest::qWait(80);
    QCOMPARE(rig.provider->stationQueries, QStringList{u"Zür"_s});
}

void AppModelTests::staleSearchResultIsDropped_data()
{
    QTest::addColumn<bool>("newerSearch");
    QTest::newRow("cleared") << false;
    QTest::newRow("newer search") << true;
}

void AppModelTests::staleSearchResultIsDropped()
{
    QFETCH(bool, newerSearch);
    Rig rig;
    rig.provider->answerStations({station(u"8503000"_s, u"Zürich HB"_s)});
    // The provider records the query but holds back its answer until the gate opens, so the text
    // can change while the search is under way.
    rig.provider->holdStations = true;
    rig.model->searchStations(u"Zür"_s);
    QTRY_COMPARE_WITH_TIMEOUT(rig.provider->stationQueries.size(), 1, bound);

    // One letter is too short to be sent, so this newer search has no answer of its own and must
    // end up in the same state as a cleared one.
    if (newerSearch)
        rig.model->searchStations(u"X"_s);
    else
        rig.model->clearSearch();
    // Set up after the change of text, so that the spies record just what the late answer causes,
    // which has to be nothing.
    QSignalSpy resultChanges(rig.model.get(), &AppModel::searchResultsChanged);
    QSignalSpy searchingChanges(rig.model.get(), &AppModel::isSearchingChanged);
    rig.provider->openGate();
    QTest::qWait(20);
    QVERIFY(rig.model->searchResults().isEmpty());
    QVERIFY(!rig.model->isSearching());
    QCOMPARE(resultChanges.size(), 0);
    QCOMPARE(searchingChanges.size(), 0);
}

void AppModelTests::searchKeepsOldResultsWhileWaitingAndEmptiesOnFailure()
{
    Rig rig;
    const QList<Station> zurich{station(u"8503000"_s, u"Zürich HB"_s)};
    rig.provider->answerStations(zurich);
    rig.model->searchStations(u"Zür"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);

    // Set only after the first search has succeeded, because the test needs old results that can
    // be kept during the wait and lost on failure.
    rig.provider->failure = std::make_exception_ptr(TransportError::network(u"offline"_s));
    rig.model->searchStations(u"Zürich"_s);
    QVERIFY(rig.model->isSearching());
    // The old results stay while the new search is under way. When it fails they are emptied,
    // since they belong to another text.
    QCOMPARE(rig.model->searchResults(), zurich);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
    QVERIFY(rig.model->searchResults().isEmpty());
}

void AppModelTests::refusedAddReturnsTextInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("de") << u"de"_s;
    QTest::newRow("fr") << u"fr"_s;
}

void AppModelTests::refusedAddReturnsTextInTheUsersLanguage()
{
    QFETCH(QString, language);
    Rig rig;
    // Stored before start, because that is when the model takes its settings from the store.
    rig.store->update(with(Settings(), [&](Settings &s) { s.language = language; }));
    TestSupport::runTask(rig.model->start());
    const qsizetype requests = rig.provider->tripRequests.size();

    const Station origin = station(u"a"_s, u"A"_s);
    QCOMPARE(TestSupport::runTask(rig.model->addConnection(origin, station(u"b"_s, u"B"_s))).value.value(),
             std::optional<QString>());
    QCOMPARE(rig.model->connections().size(), 1);
    // An accepted connection causes one refresh. The refused ones below must not cause another,
    // which the last line of the test checks.
    QCOMPARE(rig.provider->tripRequests.size(), requests + 1);

    QSignalSpy connectionChanges(rig.model.get(), &AppModel::connectionsChanged);
    // The ids are those of the connection above and just the name differs, so it is the ids that
    // decide what a duplicate is.
    QCOMPARE(TestSupport::runTask(rig.model->addConnection(origin, station(u"b"_s, u"B again"_s))).value.value(),
             std::optional(Strings::duplicate(language)));
    // Counting starts at 1 because one connection is there already: with a limit of ten, nine are
    // added and the store is exactly full. They go past the model, so its own list still has one
    // connection at the end, and a refused add must not make it read the store.
    for (int index = 1; index < DovrelStore::maximumConnections; ++index)
        rig.save(origin, station(QString::number(index), u"To"_s));
    QCOMPARE(TestSupport::runTask(rig.model->addConnection(origin, station(u"c"_s, u"C"_s))).value.value(),
             std::optional(Strings::limitReached(10, language)));
    QVERIFY(Strings::limitReached(10, language).contains(u"10"_s));

    QCOMPARE(connectionChanges.size(), 0);
    QCOMPARE(rig.model->connections().size(), 1);
    QCOMPARE(rig.provider->tripRequests.size(), requests + 1);
}

void AppModelTests::removalClearsThePickAndRefreshes()
{
    Rig rig;
    const Connection first = rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    const Connection second = rig.save(Scenario::secondConnection().origin, Scenario::secondConnection().destination);
    TestSupport::runTask(rig.model->start());
    // The pick is written to the store directly, and the refresh after it reads it there. The
    // request for the second connection shows that the pick took effect before it is taken away.
    rig.store->activateManually(second.id, rig.clock->now());
    TestSupport::runTask(rig.model->refresh());
    QCOMPARE(rig.provider->tripRequests.last().from, second.origin.id);

    TestSupport::runTask(rig.model->removeConnection(second));
    // Removing the picked connection has to end the pick too, or it would go on naming a
    // connection that no longer exists. The refresh that comes with the removal falls back on the
    // first one.
    QVERIFY(!rig.store->activation());
    QCOMPARE(rig.model->connections(), QList<Connection>{first});
    QCOMPARE(rig.provider->tripRequests.last().from, first.origin.id);
}

// MARK: start-up and settings

void AppModelTests::startSeedsAndSuppressesTheFirstRunNotice_data()
{
    QTest::addColumn<bool>("alreadySaved");
    QTest::newRow("nothing saved") << false;
    QTest::newRow("one saved") << true;
}

void AppModelTests::startSeedsAndSuppressesTheFirstRunNotice()
{
    QFETCH(bool, alreadySaved);
    const auto model = testModel({{u"DOVREL_SEED"_s, u"1"_s}});
    const Connection saved{QUuid::createUuid(), station(u"x"_s, u"X"_s), station(u"y"_s, u"Y"_s)};
    // A connection saved before start keeps the seed out: the list then holds this one alone, not
    // two.
    if (alreadySaved)
        model->store().add(saved);
    QSignalSpy settingsChanges(model.get(), &AppModel::settingsChanged);

    QVERIFY(TestSupport::runTask(model->start()).finished);
    QCOMPARE(model->connections().size(), 1);
    if (alreadySaved) {
        QCOMPARE(model->connections().first(), saved);
    } else {
        QCOMPARE(model->connections().first().origin, Scenario::defaultOrigin());
        QCOMPARE(model->connections().first().destination, Scenario::defaultDestination());
    }
    QVERIFY(model->settings().hasSeenFirstRunNotice);
    QVERIFY(model->store().settings().hasSeenFirstRunNotice);
    // Start-up as a whole gives a single signal for the settings, although the notice is marked as
    // seen and stored on the way.
    QCOMPARE(settingsChanges.size(), 1);
    QVERIFY(model->menu().card);
}

void AppModelTests::loginItemNotice_data()
{
    QTest::addColumn<bool>("launchAtLogin");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<std::optional<LoginItemNotice>>("notice");
    const std::optional<LoginItemNotice> none;
    const auto willNotLaunch = std::optional(LoginItemNotice::willNotLaunch);
    const auto launchesAnyway = std::optional(LoginItemNotice::launchesAnyway);
    // A notice appears where the wish and the outcome differ. If launching is wanted and the item
    // is not enabled after the attempt, it is willNotLaunch; if launching is not wanted and the
    // item could not be removed, it is launchesAnyway.
    QTest::newRow("on, registers") << true << u"notRegistered"_s << false << none;
    // The item is enabled already, so its refusal to change does not matter.
    QTest::newRow("on, enabled") << true << u"enabled"_s << true << none;
    QTest::newRow("on, refused") << true << u"notRegistered"_s << true << willNotLaunch;
    // Nothing is refused here, yet at start-up the item still waits for approval and is not
    // enabled, which is enough for the notice.
    QTest::newRow("on, requires approval") << true << u"requiresApproval"_s << false << willNotLaunch;
    QTest::newRow("on, not found") << true << u"notFound"_s << true << willNotLaunch;
    QTest::newRow("off, not registered") << false << u"notRegistered"_s << true << none;
    // An item that is not found launches nothing, so it agrees with the wish to stay off.
    QTest::newRow("off, not found") << false << u"notFound"_s << true << none;
    QTest::newRow("off, unregisters") << false << u"enabled"_s << false << none;
    QTest::newRow("off, enabled and refused") << false << u"enabled"_s << true << launchesAnyway;
    // An item that waits for approval still counts as registered, so being unable to remove it is
    // worth a notice.
    QTest::newRow("off, requires approval, refused") << false << u"requiresApproval"_s << true << launchesAnyway;
}

void AppModelTests::loginItemNotice()
{
    QFETCH(bool, launchAtLogin);
    QFETCH(QString, status);
    QFETCH(bool, refuses);
    QFETCH(std::optional<LoginItemNotice>, notice);

    QList<std::pair<QString, QString>> variables{{u"DOVREL_LOGINITEM_STATUS"_s, status}};
    if (refuses)
        variables.append({u"DOVREL_LOGINITEM_REFUSES"_s, u"1"_s});
    if (launchAtLogin)
        variables.append({u"DOVREL_LAUNCH_AT_LOGIN"_s, u"1"_s});
    const auto model = testModel(variables);
    QVERIFY(TestSupport::runTask(model->start()).finished);
    QCOMPARE(model->loginItemNotice(), notice);

    // The same table after a change: flipping the wish twice comes back to the start-up notice.
    const Settings original = model->settings();
    TestSupport::runTask(model->applySettings(with(original, [](Settings &s) { s.launchAtLogin = !s.launchAtLogin; })));
    TestSupport::runTask(model->applySettings(original));
    // An item that does not refuse agrees with the wish after the two changes, even one that began
    // as requiresApproval, so its notice goes. A refusing one keeps its status throughout, and the
    // start-up notice comes back.
    if (!refuses)
        QCOMPARE(model->loginItemNotice(), std::optional<LoginItemNotice>());
    else
        QCOMPARE(model->loginItemNotice(), notice);
}

void AppModelTests::languageChangeReplacesTheProviderOnlyWithAFactory_data()
{
    QTest::addColumn<bool>("withFactory");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("factory, language") << true << u"fr"_s << true;
    QTest::newRow("factory, other setting") << true << u"en"_s << false;
    QTest::newRow("no factory, language") << false << u"fr"_s << false;
}

void AppModelTests::languageChangeReplacesTheProviderOnlyWithAFactory()
{
    QFETCH(bool, withFactory);
    QFETCH(QString, language);
    QFETCH(bool, replaced);
    // Declared before the rig, because the factory held by the rig's model refers to it.
    QStringList built;
    RigOptions options;
    if (withFactory) {
        options.factory = [&built](const QString &code) {
            built.append(code);
            return std::make_shared<ScriptedTransportProvider>();
        };
    }
    Rig rig(options);
    // Loaded before the change, so that the test can tell results that were dropped from results
    // that never existed.
    rig.provider->answerStations({station(u"8503000"_s, u"Zürich HB"_s)});
    TestSupport::runTask(rig.model->start());
    rig.model->searchStations(u"Zür"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->searchResults().isEmpty(), bound);
    const auto before = rig.model->provider();
    QSignalSpy providerChanges(rig.model.get(), &AppModel::providerChanged);

    // The second setting changes in all rows, so the row that keeps its language still applies a
    // real change and shows that this alone does not replace the provider.
    const Settings changed = with(rig.model->settings(), [&](Settings &s) {
        s.language = language;
        s.showTrackInMenuBar = true;
    });
    // The expected value is an optional that holds an empty one: the task finished with a value,
    // and that value carries no text of refusal.
    QVERIFY(TestSupport::runTask(rig.model->applySettings(changed)).value == applied);
    QCOMPARE(rig.model->settings(), changed);
    // Compares the pointers, so another provider of the same kind counts as replaced. The search
    // results of the old provider go with it, and without a replacement they stay.
    QCOMPARE(rig.model->provider() != before, replaced);
    QCOMPARE(providerChanges.size(), replaced ? 1 : 0);
    QCOMPARE(built, replaced ? QStringList{language} : QStringList());
    QCOMPARE(rig.model->searchResults().isEmpty(), replaced);
}

void AppModelTests::applySettingsRecordsChangesUnderTheNewFlag_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("changeSignals");
    QTest::newRow("unchanged") << true << true << 0;
    // Switching telemetry off is a change too, but none is recorded, because the new flag already
    // forbids it. Switching it on is recorded, under the flag that now permits it.
    QTest::newRow("switched off") << true << false << 0;
    QTest::newRow("switched on") << false << true << 1;
}

void AppModelTests::applySettingsRecordsChangesUnderTheNewFlag()
{
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(int, changeSignals);
    Rig rig;
    rig.save(Scenario::defaultOrigin(), Scenario::defaultDestination());
    rig.store->update(with(Settings(), [&](Settings &s) { s.telemetryEnabled = before; }));
    TestSupport::runTask(rig.model->start());
    // Removes what start-up recorded, so that only signals from the change are counted.
    rig.sink->clear();
    const qsizetype requests = rig.provider->tripRequests.size();

    QVERIFY(TestSupport::runTask(rig.model->applySettings(
                with(rig.model->settings(), [&](Settings &s) { s.telemetryEnabled = after; })))
                .value
            == applied);
    QCOMPARE(rig.sink->recordedSignals().size(), changeSignals);
    // Applying settings refreshes once, even in the row where nothing has changed.
    QCOMPARE(rig.provider->tripRequests.size(), requests + 1);
    QCOMPARE(rig.reporter->isEnabled(), after);
    QCOMPARE(rig.store->settings().telemetryEnabled, after);
}

void AppModelTests::locationFollowsTheOptInAndTheOverride_data()
{
    QTest::addColumn<std::optional<QString>>("permission");
    QTest::addColumn<LocationPermission>("expected");
    QTest::newRow("no override") << std::optional<QString>() << LocationPermission::granted;
    QTest::newRow("denied") << std::optional(u"denied"_s) << LocationPermission::denied;
    QTest::newRow("not determined") << std::optional(u"notDetermined"_s) << LocationPermission::notDetermined;
}

void AppModelTests::locationFollowsTheOptInAndTheOverride()
{
    QFETCH(std::optional<QString>, permission);
    QFETCH(LocationPermission, expected);
    QList<std::pair<QString, QString>> variables{{u"DOVREL_LOCATION"_s, u"46.948,7.4474"_s}};
    if (permission)
        variables.append({u"DOVREL_LOCATION_PERMISSION"_s, *permission});
    const auto model = testModel(variables);
    QVERIFY(TestSupport::runTask(model->start()).finished);
    QCOMPARE(model->locationPermission(), expected);
    // A position is there to give, but it is withheld until the user opts in.
    QCOMPARE(TestSupport::runTask(model->currentLocation()).value.value(), std::optional<Coordinate>());

    const Settings on = with(model->settings(), [](Settings &s) { s.locationOptIn = true; });
    TestSupport::runTask(model->applySettings(on));
    QCOMPARE(model->location(), model->injectedLocation());
    QCOMPARE(model->locationPermission(), expected);
    // The override sets what the permission reads as and does not block the provider: in the
    // denied row too, the injected position is returned after the opt-in.
    QCOMPARE(TestSupport::runTask(model->currentLocation()).value.value(), std::optional(Coordinate{46.948, 7.4474}));

    TestSupport::runTask(model->applySettings(with(on, [](Settings &s) { s.locationOptIn = false; })));
    // Opting out leaves an injected provider in place and just withholds its position. A monitor
    // made by the model is let go instead, as locationPermissionFromTheMonitor shows.
    QCOMPARE(model->location(), model->injectedLocation());
    QCOMPARE(TestSupport::runTask(model->currentLocation()).value.value(), std::optional<Coordinate>());
    QCOMPARE(model->locationPermission(), expected);
}

void AppModelTests::locationPermissionFromTheMonitor_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("servicesEnabled");
    QTest::addColumn<LocationPermission>("expected");
    QTest::newRow("not determined") << 0 << true << LocationPermission::notDetermined;
    QTest::newRow("restricted") << 1 << true << LocationPermission::denied;
    QTest::newRow("denied") << 2 << true << LocationPermission::denied;
    QTest::newRow("always") << 3 << true << LocationPermission::granted;
    // LocationMonitor does not start under permission while in use, and the model accordingly
    // reads it as denied.
    QTest::newRow("when in use") << 4 << true << LocationPermission::denied;
    // Services that are switched off outrank the status: with them on, 3 would be granted.
    QTest::newRow("services off") << 3 << false << LocationPermission::servicesOff;
}

void AppModelTests::locationPermissionFromTheMonitor()
{
    QFETCH(int, status);
    QFETCH(bool, servicesEnabled);
    QFETCH(LocationPermission, expected);
    auto services = std::make_shared<LocationServices>(LocationServices{status, servicesEnabled, 0, 0});
    int monitorsMade = 0;
    Rig rig;
    // Replaces the way the model makes its monitor, and counts the calls. It has to be set before
    // the opt-in, when the monitor is made.
    rig.model->setLocationMonitorFactory([services, &monitorsMade] {
        ++monitorsMade;
        return std::make_shared<Dovrel::LocationMonitor>(std::make_unique<FakeLocationManager>(services));
    });
    TestSupport::runTask(rig.model->start());
    QVERIFY(!rig.model->location());

    const Settings on = with(rig.model->settings(), [](Settings &s) { s.locationOptIn = true; });
    TestSupport::runTask(rig.model->applySettings(on));
    // A second change while still opted in has to reuse the monitor, which the count of 1
    // confirms.
    TestSupport::runTask(rig.model->applySettings(with(on, [](Settings &s) { s.showTrackInMenuBar = true; })));
    QCOMPARE(monitorsMade, 1);
    QCOMPARE(rig.model->locationPermission(), expected);
    // While the status is undetermined, each of the two changes above asks for permission, hence
    // 2. Once there is an answer of whatever kind, the model does not ask.
    QCOMPARE(services->authorizationRequests, status == 0 ? 2 : 0);

    // The monitor reports a change of authorisation; the model follows it.
    auto *monitor = dynamic_cast<Dovrel::LocationMonitor *>(rig.model->location().get());
    QVERIFY(monitor);
    // Picks a status with the opposite outcome: 3 becomes 2, from granted to denied, and the
    // others become 3, which is granted. With services off the permission cannot change, so the
    // wait below accepts that row at once.
    services->status = status == 3 ? 2 : 3;
    monitor->locationManagerDidChangeAuthorization();
    // The monitor handles the report in a posted call, so the new permission shows only after
    // events have been processed.
    QTRY_VERIFY_WITH_TIMEOUT(rig.model->locationPermission() != expected || !servicesEnabled, bound);

    TestSupport::runTask(rig.model->applySettings(with(on, [](Settings &s) { s.locationOptIn = false; })));
    QVERIFY(!rig.model->location());
    // Opting out stops the monitoring once and lets the monitor go. Without one the permission
    // reads as granted again.
    QCOMPARE(services->monitoringStops, 1);
    QCOMPARE(rig.model->locationPermission(), LocationPermission::granted);
}

void AppModelTests::noUpdaterWithoutPermissionToStartOne()
{
    const auto model = testModel();
    QVERIFY(TestSupport::runTask(model->start()).finished);
    // Neither start nor a change of the very setting that an updater follows may create one under
    // the test wiring.
    TestSupport::runTask(model->applySettings(with(model->settings(), [](Settings &s) { s.automaticUpdates = false; })));
    QVERIFY(!model->updater());
}

void AppModelTests::updaterIsMadeOnceAndFollowsTheSetting_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("configured");
    QTest::newRow("key") << u"c2lnbmluZyBrZXk="_s << true;
    QTest::newRow("empty") << QString() << false;
    // A build variable that was never filled in is text all the same, but must not pass for a key.
    QTest::newRow("unexpanded") << u"$(UPDATE_KEY)"_s << false;
}

void AppModelTests::updaterIsMadeOnceAndFollowsTheSetting()
{
    QFETCH(QString, key);
    QFETCH(bool, configured);
    QTemporaryDir home;
    TestSupport::writeFile(home.filePath(u"dovrel/Info.conf"_s), "UpdatePublicKey=" + key.toUtf8() + "\n");
    // Points the configuration at a folder of this test's own, so that its key stays out of the
    // folder shared by the live tests. It has to be set before isConfigured and the model look for
    // Info.conf. The local name hides the member configHome.
    const TestSupport::ScopedEnvironment configHome("XDG_CONFIG_HOME", home.path().toUtf8());
    QCOMPARE(Dovrel::Updater::isConfigured(), configured);

    Rig rig;
    // Replaces the rig's model, which may not start an updater, with one that may; the argument
    // true after the null location provider is that permission.
    rig.model = std::make_unique<AppModel>(
        rig.store, rig.provider, rig.clock, false, false, rig.reporter, nullptr, true, std::nullopt, nullptr,
        std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(std::nullopt, false), u"Dovrel"_s));
    TestSupport::runTask(rig.model->start());
    Dovrel::Updater *const first = rig.model->updater();
    // The permission alone is not enough: without a usable key no updater is made, and start still
    // completes.
    QCOMPARE(first != nullptr, configured);
    if (first)
        QVERIFY(first->controller().automaticallyChecksForUpdates());

    TestSupport::runTask(rig.model->applySettings(with(rig.model->settings(), [](Settings &s) { s.automaticUpdates = false; })));
    // The same pointer means that the updater was adjusted and not made anew. Without a key both
    // are null, and the change must not create one.
    QCOMPARE(rig.model->updater(), first);
    if (first)
        QVERIFY(!first->controller().automaticallyChecksForUpdates());
}

// MARK: end to end

void AppModelTests::testWiringRunsEndToEnd()
{
    const auto model = testModel({{u"DOVREL_FIXTURE"_s, u"parser"_s}, {u"DOVREL_SEED"_s, u"1"_s}});
    QSignalSpy menuChanges(model.get(), &AppModel::menuChanged);
    QVERIFY(TestSupport::runTask(model->start()).finished);
    // Start seeds a connection and fetches its trips, yet listeners see a single change, from the
    // empty menu to the finished one.
    QCOMPARE(menuChanges.size(), 1);
    QVERIFY(model->menu().card);
    QVERIFY(!model->lastError());
    QCOMPARE(model->menu().rows.size(), 1);

    model->searchStations(u"Zürich"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!model->isSearching(), bound);
    QCOMPARE(model->searchResults().size(), 2);
    QCOMPARE(model->searchResults().first().id, u"8503000"_s);

    // Uses a station that the search returned, so the path from typing to a saved connection is
    // covered in one piece. The empty text below means that the add was accepted.
    const auto added = TestSupport::runTask(
        model->addConnection(model->searchResults().first(), Scenario::defaultOrigin()));
    QCOMPARE(added.value.value(), std::optional<QString>());
    QCOMPARE(model->connections().size(), 2);
    // The new connection has its row as soon as the task ends, because adding includes a refresh.
    QCOMPARE(model->menu().rows.size(), 2);

    const Settings german = with(model->settings(), [](Settings &s) { s.language = u"de"_s; });
    QVERIFY(TestSupport::runTask(model->applySettings(german)).value == applied);
    QCOMPARE(model->settings(), german);
    QCOMPARE(model->store().settings(), german);
    // The test wiring has no factory, so the fixtures stay in use after the change to German and
    // both connections keep their rows.
    QVERIFY(dynamic_cast<FixtureProvider *>(model->provider().get()));
    QCOMPARE(model->menu().rows.size(), 2);
}

QTEST_GUILESS_MAIN(AppModelTests)
#include "AppModelTests.moc"
