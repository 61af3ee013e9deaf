// The construction of the application model: the live wiring and the test wiring.

#include "Dovrel/Model/AppModel.h"

#include "Dovrel/App/ApplicationIdentity.h"

#include "AshvarneLoginItem/ScriptedLoginItem.h"
#include "AshvarneLoginItem/SystemLoginItem.h"
#include "DovrelAnalytics/AnalyticsSink.h"
#include "DovrelCore/FixedLocationProvider.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/UserDefaultsStorage.h"
#include "DovrelCore/Transport/CachingTransportProvider.h"
#include "DovrelCore/Transport/FailingTransportProvider.h"
#include "DovrelCore/Transport/FixtureProvider.h"
#include "DovrelCore/Transport/InstrumentedTransportProvider.h"
#include "DovrelCore/Transport/OJPClient.h"
#include "DovrelCore/Transport/URLSessionAdapter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QRegularExpression>

namespace Dovrel {

using namespace DovrelCore;
using AshvarneLoginItem::LoginItem;

namespace {

// These names are read only by the test wiring; the live wiring ignores them even when they are
// set.
const QString fixturesVariable = QStringLiteral("DOVREL_FIXTURES");
const QString fixtureVariable = QStringLiteral("DOVREL_FIXTURE");
const QString nowVariable = QStringLiteral("DOVREL_NOW");
const QString launchAtLoginVariable = QStringLiteral("DOVREL_LAUNCH_AT_LOGIN");
const QString seedVariable = QStringLiteral("DOVREL_SEED");
const QString firstRunVariable = QStringLiteral("DOVREL_FIRST_RUN");
const QString locationVariable = QStringLiteral("DOVREL_LOCATION");
const QString permissionVariable = QStringLiteral("DOVREL_LOCATION_PERMISSION");
const QString loginItemStatusVariable = QStringLiteral("DOVREL_LOGINITEM_STATUS");
const QString loginItemRefusesVariable = QStringLiteral("DOVREL_LOGINITEM_REFUSES");

// The first scenario serves a test launch that names none, the second a live launch that has no
// configuration.
const QString defaultTestScenario = QStringLiteral("multi-leg");
const QString unconfiguredScenario = QStringLiteral("direct");

// Tells an unset variable from one set to nothing: unset gives none, so a caller's value_or
// default applies, while a variable set to nothing yields an empty string that replaces the
// default.
std::optional<QString> variable(const QProcessEnvironment &environment, const QString &name)
{
    if (!environment.contains(name))
        return std::nullopt;
    return environment.value(name);
}

// Only the exact text "1" switches a flag on. Unset, "0", "true" and " 1" all count as off,
// because an empty optional never equals a string.
bool flag(const QProcessEnvironment &environment, const QString &name)
{
    return variable(environment, name) == QStringLiteral("1");
}

// Settings as the user's, stored before the model exists, so that start-up registers the login item.
void storeLaunchAtLoginSettings(MemoryStorage &storage, const QString &systemLanguage)
{
    Settings settings = Settings::firstRun(systemLanguage);
    settings.launchAtLogin = true;
    try {
        storage.set(QByteArray::fromStdString(settings.toJson().dump()), DovrelStore::settingsKey);
    } catch (const nlohmann::json::exception &) {
        // Unencodable settings leave the store to write its own defaults.
    }
}

bool isSpaceOrTab(QChar character)
{
    return character == u' ' || character == u'\t';
}

// Strips only spaces and tabs from both ends. A line break stays in the text, and wholeNumber then
// rejects the piece. Text made up of blanks alone ends with begin equal to end and gives an empty
// result.
QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Reads the whole piece as one number, fractions included: "47.5" gives 47.5, while "47.5x" gives
// none. The C locale keeps the decimal point independent of the user's region.
std::optional<double> wholeNumber(const QString &piece)
{
    // The C locale's reader ignores surrounding white space, which must not count here.
    if (piece.isEmpty() || piece.front().isSpace() || piece.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(piece, &ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

AppModel::Launch AppModel::Launch::current()
{
    // The application object must exist before this call. Without one Qt returns an empty argument
    // list, and a test launch would then be taken for a live one.
    return Launch{QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                  QLocale::system().uiLanguages()};
}

bool AppModel::isTestLaunch(const QStringList &arguments)
{
    // The argument must match as a whole, at any position and in the same case;
    // "-DovrelUITestMode=1" does not count.
    return arguments.contains(testModeArgument);
}

std::unique_ptr<AppModel> AppModel::makeAppModel()
{
    return makeAppModel(Launch::current());
}

std::unique_ptr<AppModel> AppModel::makeAppModel(const Launch &launch, Timing timing)
{
    // The argument alone decides. Setting the DOVREL variables without it still gives the live
    // wiring.
    if (isTestLaunch(launch.arguments))
        return makeTestAppModel(launch, timing);
    return makeLiveAppModel(launch, timing);
}

std::unique_ptr<AppModel> AppModel::makeLiveAppModel(const Launch &launch, Timing timing)
{
    const QString systemLanguage = Strings::resolvedLanguage(launch.preferredLanguages);
    auto store = std::make_shared<DovrelStore>(std::make_shared<UserDefaultsStorage>(), systemLanguage);

    // Without any configuration the application runs on the bundled fixtures and says so; a
    // configuration that cannot be used fails every request with its error instead.
    const InfoDictionary bundle;
    // At most one of these two is set. A usable configuration fills config, a present but unusable
    // one fills configError, and an absent one leaves both empty, which selects the samples
    // further down.
    std::optional<AppConfig> config;
    std::exception_ptr configError;
    try {
        config = AppConfig::make(bundle);
    } catch (const ConfigError &) {
        if (AppConfig::isPresent(bundle))
            configError = std::current_exception();
    }

    std::shared_ptr<TelemetrySink> sink;
    // Telemetry needs both a usable configuration and an application id in it; otherwise the
    // reporter gets a sink of the no-op type, so the rest of the wiring need not ask whether
    // telemetry is on.
    if (config && config->telemetryAppID)
        sink = std::make_shared<DovrelAnalytics::AnalyticsSink>(*config->telemetryAppID, false);
    else
        sink = std::make_shared<NoopSink>();
    auto telemetry = std::make_shared<TelemetryReporter>(sink, std::make_shared<SystemClock>(), true);

    ProviderFactory factory;
    if (config) {
        // One network access manager for every chain, as the platform's shared session.
        auto network = std::make_shared<QNetworkAccessManager>();
        // The factory outlives this function, so it holds its own copy of the configuration and
        // shares ownership of the reporter and the network manager. Capturing any of them by
        // reference would leave it dangling.
        factory = [config = *config, telemetry, network](const QString &language) {
            return makeLiveProvider(config, language, telemetry, network);
        };
    }
    // The order matters: a factory exists only with a usable configuration, and the stored error
    // is asked for before the samples, so that a broken configuration shows up as failures and is
    // not hidden behind sample trips.
    std::shared_ptr<TransportProvider> provider;
    if (factory)
        provider = factory(systemLanguage);
    else if (configError)
        provider = std::make_shared<FailingTransportProvider>(configError);
    else
        provider = std::make_shared<FixtureProvider>(FixtureProvider::defaultDirectory(), unconfiguredScenario);
    // Must be worked out before the factory is moved into the model, since a moved-from
    // std::function has no dependable state.
    const bool runsOnSamples = !factory && !configError;

    const QString displayName = appDisplayName(bundle);
    auto loginItem = std::make_shared<LoginItem>(
        std::make_unique<AshvarneLoginItem::SystemLoginItem>(AshvarneLoginItem::SystemLoginItem::Description{
            displayName, ApplicationIdentity::iconName, ApplicationIdentity::comment}),
        displayName);

    // In order, the literals mean: no seeded connection, the first-run notice not suppressed, no
    // injected location, the updater allowed to start, and no forced location permission. On
    // samples or after a configuration error the factory is empty, so hasProviderFactory is false.
    auto model = std::make_unique<AppModel>(std::move(store), std::move(provider), std::make_shared<SystemClock>(),
                                            false, false, std::move(telemetry), nullptr, true, std::nullopt,
                                            std::move(factory), std::move(loginItem), timing);
    if (runsOnSamples) {
        // Relies on the list holding at least one path, as constFirst requires. The path is
        // captured by value, while the language arrives with each call, so the notice can follow a
        // change of language.
        const QString configurationFile = InfoDictionary::standardFilePaths().constFirst();
        model->setStandingNotice(
            [configurationFile](const QString &language) { return Strings::sampleTrips(configurationFile, language); });
    }
    return model;
}

std::unique_ptr<AppModel> AppModel::makeTestAppModel(const Launch &launch, Timing timing)
{
    const QProcessEnvironment &environment = launch.environment;
    const QString fixtures = variable(environment, fixturesVariable).value_or(FixtureProvider::defaultDirectory());
    const QString scenario = variable(environment, fixtureVariable).value_or(defaultTestScenario);
    // An unset variable and a malformed instant end alike: the parser gives none and the default
    // instant is used.
    const QDateTime now = parseNowOverride(environment.value(nowVariable)).value_or(defaultTestNow());
    const bool launchAtLogin = flag(environment, launchAtLoginVariable);
    const bool seed = flag(environment, seedVariable);
    const bool firstRun = flag(environment, firstRunVariable);
    const std::optional<Coordinate> position = parseLocationOverride(environment.value(locationVariable));
    const std::optional<LocationPermission> permission = parsePermissionOverride(environment.value(permissionVariable));
    const std::optional<QString> loginItemStatus = variable(environment, loginItemStatusVariable);
    const bool loginItemRefuses = flag(environment, loginItemRefusesVariable);

    const QString systemLanguage = Strings::resolvedLanguage(launch.preferredLanguages);
    auto storage = std::make_shared<MemoryStorage>();
    // The settings go into the storage before the store is built over it, so the store finds them
    // there from the beginning.
    if (launchAtLogin)
        storeLaunchAtLoginSettings(*storage, systemLanguage);
    auto store = std::make_shared<DovrelStore>(storage, systemLanguage);
    auto provider = std::make_shared<FixtureProvider>(fixtures, scenario);
    auto clock = std::make_shared<FixedClock>(now);
    // Made even when no position was given, so a test model always has an injected location.
    auto location = std::make_shared<FixedLocationProvider>(position);
    auto loginItem = std::make_shared<LoginItem>(
        std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(loginItemStatus, loginItemRefuses), appDisplayName());
    auto telemetry = std::make_shared<TelemetryReporter>(std::make_shared<NoopSink>(), clock, true);

    // The first-run flag is inverted: the notice is suppressed unless DOVREL_FIRST_RUN is "1". The
    // updater may not start, and without a factory the model cannot build another provider. The
    // clock is the one the reporter uses, so both see the same fixed instant.
    return std::make_unique<AppModel>(std::move(store), std::move(provider), clock, seed, !firstRun,
                                      std::move(telemetry), std::move(location), false, permission, nullptr,
                                      std::move(loginItem), timing);
}

std::shared_ptr<TransportProvider> AppModel::makeLiveProvider(const AppConfig &config, const QString &language,
                                                              std::shared_ptr<TelemetryReporter> telemetry,
                                                              std::shared_ptr<QNetworkAccessManager> network)
{
    // The chain is built from the inside out, each layer holding the one below. With the cache
    // outermost, the counting layer sees only the requests that the cache passes on. The language
    // is fixed when the client is made, hence a factory that takes one.
    auto session = std::make_shared<URLSessionAdapter>(std::move(network));
    auto client = std::make_shared<OJPClient>(config, language, std::move(session));
    auto counted = std::make_shared<InstrumentedTransportProvider>(std::move(client), std::move(telemetry));
    return std::make_shared<CachingTransportProvider>(std::move(counted), std::make_shared<SystemClock>(),
                                                      liveTripLifetime);
}

QString AppModel::appDisplayName()
{
    return appDisplayName(InfoDictionary());
}

QString AppModel::appDisplayName(const InfoDictionary &bundle)
{
    return bundle.value(QStringLiteral("CFBundleName")).value_or(fallbackDisplayName);
}

QDateTime AppModel::defaultTestNow()
{
    // 1786012800 seconds are 20671 whole days, which lead to 2026-08-06, plus 38400 seconds, which
    // are 10 hours and 40 minutes.
    return QDateTime::fromSecsSinceEpoch(1'786'012'800, Qt::UTC);
}

std::optional<QDateTime> AppModel::parseNowOverride(const QString &text)
{
    // Most launches set no instant; they need not build the pattern.
    if (text.isEmpty())
        return std::nullopt;
    // Demands a full date, time and zone. Qt's ISO reader alone would also take
    // "2026-08-06T10:40:00" and read it as local time, so the result would depend on the machine.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The pattern checks only the shape: "2026-02-30T10:00:00Z" matches it, but is no real date
    // and is turned away here.
    const QDateTime instant = QDateTime::fromString(text, Qt::ISODate);
    if (!instant.isValid())
        return std::nullopt;
    // Offsets are folded into UTC, so "2026-08-06T12:40:00+02:00" gives 10:40 UTC.
    return instant.toUTC();
}

std::optional<Coordinate> AppModel::parseLocationOverride(const QString &text)
{
    // Pieces that are empty or not numeric are dropped before the count. "47.5, 8.25" gives the
    // coordinate 47.5 and 8.25, in that order; "47.5" alone or three numbers give none.
    QList<double> numbers;
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        if (const std::optional<double> number = wholeNumber(trimmedOfSpacesAndTabs(piece)))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return Coordinate{numbers.at(0), numbers.at(1)};
}

std::optional<LocationPermission> AppModel::parsePermissionOverride(const QString &text)
{
    // Names must match exactly, including case. Anything else, an unset variable included, gives
    // none and so forces no permission.
    static const QList<std::pair<QString, LocationPermission>> names{
        {QStringLiteral("notDetermined"), LocationPermission::notDetermined},
        {QStringLiteral("granted"), LocationPermission::granted},
        {QStringLiteral("denied"), LocationPermission::denied},
        {QStringLiteral("servicesOff"), LocationPermission::servicesOff},
    };
    for (const auto &[name, permission] : names) {
        if (text == name)
            return permission;
    }
    return std::nullopt;
}

} // namespace Dovrel
