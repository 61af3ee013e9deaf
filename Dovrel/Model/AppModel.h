#pragma once

#include "AshvarneLoginItem/LoginItem.h"
#include "AshvarneLoginItem/LoginItemNotice.h"
#include "DovrelCore/AppConfig.h"
#include "DovrelCore/Clock.h"
#include "DovrelCore/Connection.h"
#include "DovrelCore/Coordinate.h"
#include "DovrelCore/DovrelStore.h"
#include "DovrelCore/InfoDictionary.h"
#include "DovrelCore/LocationPermission.h"
#include "DovrelCore/LocationProvider.h"
#include "DovrelCore/MenuState.h"
#include "DovrelCore/Settings.h"
#include "DovrelCore/Station.h"
#include "DovrelCore/TelemetryReporter.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace Dovrel {

class LocationMonitor;
class TaskHandle;
class Updater;

// The waits of the refresh loop and of the station search.
struct AppModelTiming {
    std::chrono::milliseconds refreshInterval{60'000};
    std::chrono::milliseconds searchDelay{300};
};

// The one object behind every view: what they show, the collaborators, and the work that keeps
// the menu current. Lives on the main thread. Observed fields notify only on a real change;
// the provider notifies on every replacement.
class AppModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(DovrelCore::MenuState menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(QList<DovrelCore::Connection> connections READ connections NOTIFY connectionsChanged)
    Q_PROPERTY(DovrelCore::Settings settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(std::optional<AshvarneLoginItem::LoginItemNotice> loginItemNotice READ loginItemNotice
                   NOTIFY loginItemNoticeChanged)
    Q_PROPERTY(QList<DovrelCore::Station> searchResults READ searchResults NOTIFY searchResultsChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(std::shared_ptr<DovrelCore::TransportProvider> provider READ provider NOTIFY providerChanged)
    Q_PROPERTY(DovrelCore::LocationPermission locationPermission READ locationPermission
                   NOTIFY locationPermissionChanged)

public:
    using ProviderFactory = std::function<std::shared_ptr<DovrelCore::TransportProvider>(const QString &language)>;
    using LocationMonitorFactory = std::function<std::shared_ptr<LocationMonitor>()>;
    // A notice in the given language.
    using NoticeText = std::function<QString(const QString &language)>;

    using Timing = AppModelTiming;

    // What the wiring is chosen from: the launch arguments, the environment and the system's
    // preferred languages.
    struct Launch {
        QStringList arguments;
        QProcessEnvironment environment;
        QStringList preferredLanguages;

        static Launch current();
    };

    static inline const QString testModeArgument = QStringLiteral("-DovrelUITestMode");
    static inline const QString fallbackDisplayName = QStringLiteral("Ashvarne");
    // How long the live chain keeps trips, in seconds.
    static constexpr double liveTripLifetime = 60;

    AppModel(std::shared_ptr<DovrelCore::DovrelStore> store, std::shared_ptr<DovrelCore::TransportProvider> provider,
             std::shared_ptr<const DovrelCore::Clock> clock, bool seedConnection, bool suppressFirstRunNotice,
             std::shared_ptr<DovrelCore::TelemetryReporter> telemetry,
             std::shared_ptr<DovrelCore::LocationProvider> injectedLocation, bool startsUpdater,
             std::optional<DovrelCore::LocationPermission> permissionOverride, ProviderFactory makeProvider,
             std::shared_ptr<AshvarneLoginItem::LoginItem> loginItem, Timing timing = {}, QObject *parent = nullptr);
    ~AppModel() override;

    // Construction. Never fails: every problem in configuration or environment falls back to a default.
    static std::unique_ptr<AppModel> makeAppModel();
    static std::unique_ptr<AppModel> makeAppModel(const Launch &launch, Timing timing = {});
    static std::unique_ptr<AppModel> makeTestAppModel(const Launch &launch, Timing timing = {});
    static std::unique_ptr<AppModel> makeLiveAppModel(const Launch &launch, Timing timing = {});
    static bool isTestLaunch(const QStringList &arguments);

    // A whole new chain with empty caches: cache over request counting over the service client.
    static std::shared_ptr<DovrelCore::TransportProvider> makeLiveProvider(
        const DovrelCore::AppConfig &config, const QString &language,
        std::shared_ptr<DovrelCore::TelemetryReporter> telemetry, std::shared_ptr<QNetworkAccessManager> network);

    // "CFBundleName" of the Info dictionary, else fallbackDisplayName.
    static QString appDisplayName();
    static QString appDisplayName(const DovrelCore::InfoDictionary &bundle);

    static std::optional<QDateTime> parseNowOverride(const QString &text);
    static std::optional<DovrelCore::Coordinate> parseLocationOverride(const QString &text);
    static std::optional<DovrelCore::LocationPermission> parsePermissionOverride(const QString &text);
    // 2026-08-06T10:40:00Z, the test wiring's instant when none is given.
    static QDateTime defaultTestNow();

    // Observed fields.
    const DovrelCore::MenuState &menu() const { return menuState; }
    const QList<DovrelCore::Connection> &connections() const { return savedConnections; }
    const DovrelCore::Settings &settings() const { return currentSettings; }
    const std::optional<QString> &lastError() const { return lastErrorText; }
    const std::optional<AshvarneLoginItem::LoginItemNotice> &loginItemNotice() const { return notice; }
    const QList<DovrelCore::Station> &searchResults() const { return foundStations; }
    bool isSearching() const { return searching; }
    std::shared_ptr<DovrelCore::TransportProvider> provider() const { return currentProvider; }
    DovrelCore::LocationPermission locationPermission() const { return permission; }

    // Collaborators and flags, never replaced.
    DovrelCore::DovrelStore &store() const { return *dovrelStore; }
    const DovrelCore::Clock &clock() const { return *modelClock; }
    DovrelCore::TelemetryReporter &telemetry() const { return *reporter; }
    AshvarneLoginItem::LoginItem &loginItem() const { return *item; }
    bool hasProviderFactory() const { return static_cast<bool>(providerFactory); }
    bool seedsConnection() const { return seedConnection; }
    bool suppressesFirstRunNotice() const { return suppressFirstRunNotice; }
    bool startsUpdater() const { return mayStartUpdater; }
    const std::optional<DovrelCore::LocationPermission> &permissionOverride() const { return forcedPermission; }
    std::shared_ptr<DovrelCore::LocationProvider> injectedLocation() const { return fixedLocation; }

    // Not observed.
    Updater *updater() const { return updateWrapper.get(); }
    std::shared_ptr<DovrelCore::LocationProvider> location() const { return locationSource; }
    bool isRefreshLoopRunning() const;
    const Timing &timings() const { return timing; }
    // Where location use gets a new monitor from; a monitor over the live location services
    // unless replaced.
    void setLocationMonitorFactory(LocationMonitorFactory factory);
    // The notice every menu shows, in place of any other: the live wiring sets one while built-in
    // sample trips stand in for the timetable service.
    void setStandingNotice(NoticeText notice);

    // Start-up: seed, load, configure updates, login item and location, record the launch,
    // refresh and ask for the heartbeat. Never fails.
    QCoro::Task<void> start();
    // Stores the whole value and carries it into every part; ends after its refresh. Never fails:
    // gives none, or, when the value could not be stored, the text to show (nothing is applied).
    QCoro::Task<std::optional<QString>> applySettings(DovrelCore::Settings newSettings);

    // Starts the minutely refresh; a second call replaces the running loop.
    void startRefreshLoop();
    // Never fails: a failed trip request becomes the menu's notice and lastError.
    QCoro::Task<void> refresh();
    QCoro::Task<void> sendHeartbeat();
    QCoro::Task<std::optional<DovrelCore::Coordinate>> currentLocation();

    // None on success, else the refusal or the failure to store it, in the user's language.
    QCoro::Task<std::optional<QString>> addConnection(DovrelCore::Station origin, DovrelCore::Station destination);
    // None on success, else the failure to store the shorter list, in the user's language.
    QCoro::Task<std::optional<QString>> removeConnection(DovrelCore::Connection connection);
    // Searches the trimmed text after the search delay; each call replaces the previous search.
    void searchStations(const QString &text);
    void clearSearch();

    void configureUpdater();
    void configureLocation();
    void updateLocationPermission();
    // The settings window sets the notice from the login item's current status when it opens.
    void setLoginItemNotice(const std::optional<AshvarneLoginItem::LoginItemNotice> &value);

signals:
    void menuChanged();
    void connectionsChanged();
    void settingsChanged();
    void lastErrorChanged();
    void loginItemNoticeChanged();
    void searchResultsChanged();
    void isSearchingChanged();
    void providerChanged();
    void locationPermissionChanged();

private:
    static QCoro::Task<void> runRefreshLoop(QPointer<AppModel> model, std::shared_ptr<TaskHandle> handle,
                                            std::chrono::milliseconds interval);
    static QCoro::Task<void> runSearch(QPointer<AppModel> model, std::shared_ptr<TaskHandle> handle,
                                       QString query, std::chrono::milliseconds delay);

    void setMenu(const DovrelCore::MenuState &value);
    void setConnections(const QList<DovrelCore::Connection> &value);
    void setSettings(const DovrelCore::Settings &value);
    void setLastError(const std::optional<QString> &value);
    void setSearchResults(const QList<DovrelCore::Station> &value);
    void setSearching(bool value);
    void setProvider(std::shared_ptr<DovrelCore::TransportProvider> value);
    void setLocationPermission(DovrelCore::LocationPermission value);

    void reloadFromStore();
    void reconcileLoginItem();
    void buildMenu(const std::optional<DovrelCore::Connection> &active, const QList<DovrelCore::Trip> &trips,
                   const QDateTime &now, const std::optional<QString> &menuNotice, bool isStale);
    LocationMonitor *locationMonitor() const;

    DovrelCore::MenuState menuState;
    QList<DovrelCore::Connection> savedConnections;
    DovrelCore::Settings currentSettings;
    std::optional<QString> lastErrorText;
    std::optional<AshvarneLoginItem::LoginItemNotice> notice;
    QList<DovrelCore::Station> foundStations;
    bool searching = false;
    const std::shared_ptr<DovrelCore::DovrelStore> dovrelStore;
    std::shared_ptr<DovrelCore::TransportProvider> currentProvider;
    const ProviderFactory providerFactory;
    const std::shared_ptr<const DovrelCore::Clock> modelClock;
    const bool seedConnection;
    const bool suppressFirstRunNotice;
    const std::shared_ptr<DovrelCore::LocationProvider> fixedLocation;
    const bool mayStartUpdater;
    const std::optional<DovrelCore::LocationPermission> forcedPermission;
    const std::shared_ptr<DovrelCore::TelemetryReporter> reporter;
    const std::shared_ptr<AshvarneLoginItem::LoginItem> item;
    std::shared_ptr<TaskHandle> refreshTask;
    std::shared_ptr<TaskHandle> searchTask;
    std::unique_ptr<Updater> updateWrapper;
    std::shared_ptr<DovrelCore::LocationProvider> locationSource;
    LocationMonitorFactory monitorFactory;
    NoticeText standingNotice;
    DovrelCore::LocationPermission permission = DovrelCore::LocationPermission::granted;
    const Timing timing;
};

} // namespace Dovrel
