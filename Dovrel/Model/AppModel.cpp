/*
 * Keeps the state the interface shows, drawn from the store, the transport provider, the location
 * source and the login item. Changes are written to the store first; after a successful write the
 * fields are reloaded from it and refresh() builds a new menu. start() loads the saved data and
 * sets up the services, and startRefreshLoop() repeats refresh and heartbeat. A coroutine may
 * outlive the model, so one that still needs it after a wait checks a QPointer first.
 */
#include "Dovrel/Model/AppModel.h"

#include "AshvarneLoginItem/LoginItemReconciler.h"
#include "Dovrel/Location/LocationMonitor.h"
#include "Dovrel/Model/TaskHandle.h"
#include "Dovrel/Updates/Updater.h"
#include "DovrelCore/Scenario.h"
#include "DovrelCore/Signal.h"
#include "DovrelCore/StorageError.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/TimeZone.h"
#include "DovrelCore/TripPreferences.h"
#include "DovrelCore/Transport/CachingTransportProvider.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QUuid>

namespace Dovrel {

using namespace DovrelCore;

namespace {

constexpr double heartbeatInterval = 86'400;
// Applies to the trimmed text: " Z " comes down to one character and clears the results, while
// "Zug" is searched.
constexpr int shortestSearch = 2;

// Tells the setters whether to signal. The field is written before the signal goes out, so a slot
// that reads it back gets the new value, and setting an equal value stays silent.
template<typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

QString genericFailureText()
{
    return QStringLiteral("The operation couldn't be completed.");
}

QString refusalText(const DovrelStore::StoreError &error, const QString &language)
{
    switch (error.kind()) {
    case DovrelStore::StoreError::Kind::duplicate:
        return Strings::duplicate(language);
    case DovrelStore::StoreError::Kind::limitReached:
        return Strings::limitReached(error.limit(), language);
    }
    return error.description();
}

QString notSavedText(const StorageError &error, const QString &language)
{
    return Strings::changeNotSaved(error.location(), language);
}

} // namespace

// Only stores what it is given; nothing is read, requested or started before start(). The store,
// provider, clock, reporter and login item are used without a null check, so they must be set. The
// injected location and the provider factory may be empty.
AppModel::AppModel(std::shared_ptr<DovrelStore> store, std::shared_ptr<TransportProvider> provider,
                   std::shared_ptr<const Clock> clock, bool seedConnection, bool suppressFirstRunNotice,
                   std::shared_ptr<TelemetryReporter> telemetry, std::shared_ptr<LocationProvider> injectedLocation,
                   bool startsUpdater, std::optional<LocationPermission> permissionOverride,
                   ProviderFactory makeProvider, std::shared_ptr<AshvarneLoginItem::LoginItem> loginItem,
                   Timing timing, QObject *parent)
    : QObject(parent),
      dovrelStore(std::move(store)),
      currentProvider(std::move(provider)),
      providerFactory(std::move(makeProvider)),
      modelClock(std::move(clock)),
      seedConnection(seedConnection),
      suppressFirstRunNotice(suppressFirstRunNotice),
      fixedLocation(std::move(injectedLocation)),
      mayStartUpdater(startsUpdater),
      forcedPermission(permissionOverride),
      reporter(std::move(telemetry)),
      item(std::move(loginItem)),
      monitorFactory([] { return std::make_shared<LocationMonitor>(); }),
      timing(timing)
{
}

// Takes effect only for a monitor that configureLocation() has yet to create; one already in use
// stays.
void AppModel::setLocationMonitorFactory(LocationMonitorFactory factory)
{
    monitorFactory = std::move(factory);
}

void AppModel::setStandingNotice(NoticeText notice)
{
    standingNotice = std::move(notice);
}

AppModel::~AppModel()
{
    // A task that is still sleeping would otherwise only notice at the end of its sleep.
    if (refreshTask)
        refreshTask->stop();
    if (searchTask)
        searchTask->stop();
}

bool AppModel::isRefreshLoopRunning() const
{
    return refreshTask && !refreshTask->isCancelled();
}

// MARK: observed fields

void AppModel::setMenu(const MenuState &value)
{
    if (assign(menuState, value))
        emit menuChanged();
}

void AppModel::setConnections(const QList<Connection> &value)
{
    if (assign(savedConnections, value))
        emit connectionsChanged();
}

void AppModel::setSettings(const Settings &value)
{
    if (assign(currentSettings, value))
        emit settingsChanged();
}

void AppModel::setLastError(const std::optional<QString> &value)
{
    if (assign(lastErrorText, value))
        emit lastErrorChanged();
}

void AppModel::setLoginItemNotice(const std::optional<AshvarneLoginItem::LoginItemNotice> &value)
{
    if (assign(notice, value))
        emit loginItemNoticeChanged();
}

void AppModel::setSearchResults(const QList<Station> &value)
{
    if (assign(foundStations, value))
        emit searchResultsChanged();
}

void AppModel::setSearching(bool value)
{
    if (assign(searching, value))
        emit isSearchingChanged();
}

// Signals on every call, unlike the setters that compare first.
void AppModel::setProvider(std::shared_ptr<TransportProvider> value)
{
    currentProvider = std::move(value);
    emit providerChanged();
}

void AppModel::setLocationPermission(LocationPermission value)
{
    if (assign(permission, value))
        emit locationPermissionChanged();
}

// Called after successful writes, so the fields show what the store holds and not what was asked
// for.
void AppModel::reloadFromStore()
{
    setConnections(dovrelStore->connections());
    setSettings(dovrelStore->settings());
}

// MARK: refresh

void AppModel::startRefreshLoop()
{
    if (refreshTask)
        refreshTask->cancel();
    // Each loop gets a handle of its own, so cancelling the old one does not touch the new one.
    refreshTask = std::make_shared<TaskHandle>();
    runRefreshLoop(QPointer<AppModel>(this), refreshTask, timing.refreshInterval);
}

QCoro::Task<void> AppModel::runRefreshLoop(QPointer<AppModel> model, std::shared_ptr<TaskHandle> handle,
                                           std::chrono::milliseconds interval)
{
    try {
        while (!handle->isCancelled()) {
            // The sleep comes first because start() already does a refresh of its own; the loop's
            // first one follows an interval later.
            co_await handle->sleep(interval);
            if (handle->isStopped() || !model)
                co_return;
            co_await model->refresh();
            // The model may have been destroyed while refresh() was waiting.
            if (!model)
                co_return;
            co_await model->sendHeartbeat();
        }
    } catch (...) {
        // Nobody awaits the loop; a refresh reports its own failures in the menu.
    }
}

QCoro::Task<void> AppModel::refresh()
{
    const QPointer<AppModel> self(this);
    // Taken once, before any wait, so that the choice of connection, the trip request and the menu
    // all go by the same moment.
    const QDateTime now = modelClock->now();
    const std::optional<Coordinate> position = co_await currentLocation();
    if (!self)
        co_return;
    const std::optional<Connection> active = dovrelStore->activeConnection(now, position);
    if (!active) {
        // Without an active connection no request is made, and the last error stays as it was.
        buildMenu(std::nullopt, {}, now, std::nullopt, false);
        co_return;
    }

    // Held for the whole request, because a change of language may replace currentProvider
    // meanwhile; the staleness question below must also go to the provider that gave the trips.
    const std::shared_ptr<TransportProvider> source = currentProvider;
    QList<Trip> trips;
    bool failed = false;
    std::optional<QString> message;
    try {
        trips = co_await source->trips(active->origin.id, active->destination.id, now,
                                       TransportProvider::defaultTripLimit);
    } catch (const TransportError &error) {
        failed = true;
        // Finding no trips leaves the message empty: the menu is built without trips, but no error
        // is shown.
        if (!error.is<TransportError::NoResults>())
            message = error.description();
    } catch (const std::exception &error) {
        failed = true;
        message = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
        message = genericFailureText();
    }
    if (!self)
        co_return;

    // Also runs after a success, where the empty message clears an earlier error.
    setLastError(message);
    if (failed) {
        buildMenu(active, {}, now, message, false);
        co_return;
    }
    // Trips older than the cache's lifetime only come back when the service failed.
    const auto *cache = dynamic_cast<const CachingTransportProvider *>(source.get());
    // A provider that is not a caching one gives a null cache, and its trips count as fresh.
    const bool isStale = cache && cache->isStale(active->origin.id, active->destination.id);
    buildMenu(active, trips, now, std::nullopt, isStale);
}

void AppModel::buildMenu(const std::optional<Connection> &active, const QList<Trip> &trips, const QDateTime &now,
                         const std::optional<QString> &menuNotice, bool isStale)
{
    // A standing notice hides the refresh's own message in the menu; that message can then still
    // be read as the last error. The text is made anew for each menu, so it follows the current
    // language.
    const std::optional<QString> shownNotice
        = standingNotice ? std::optional(standingNotice(currentSettings.language)) : menuNotice;
    setMenu(MenuState::make(savedConnections, active, trips, now, TimeZone::zurich(), currentSettings.language,
                            shownNotice, isStale, currentSettings.showTrackInMenuBar,
                            TripPreferences::fromPercent(currentSettings.transferPenaltyPercent)));
}

QCoro::Task<void> AppModel::sendHeartbeat()
{
    // The local copy keeps the reporter alive if the model is destroyed during the wait.
    const std::shared_ptr<TelemetryReporter> telemetry = reporter;
    co_await telemetry->heartbeatIfDue(static_cast<int>(savedConnections.size()), currentSettings, heartbeatInterval);
}

QCoro::Task<std::optional<Coordinate>> AppModel::currentLocation()
{
    // The setting is tested as well as the source, because an injected source stays in place even
    // when the user has not opted in.
    if (!currentSettings.locationOptIn || !locationSource)
        co_return std::nullopt;
    // Kept alive across the wait, since configureLocation() may drop the model's own pointer when
    // the user opts out.
    const std::shared_ptr<LocationProvider> source = locationSource;
    std::optional<Coordinate> position = co_await source->currentPosition();
    co_return position;
}

// MARK: connections and station search

QCoro::Task<std::optional<QString>> AppModel::addConnection(Station origin, Station destination)
{
    const Connection connection{QUuid::createUuid(), std::move(origin), std::move(destination)};
    std::optional<QString> refusal;
    try {
        dovrelStore->add(connection);
    } catch (const DovrelStore::StoreError &error) {
        refusal = refusalText(error, currentSettings.language);
    } catch (const StorageError &error) {
        refusal = notSavedText(error, currentSettings.language);
    } catch (const std::exception &error) {
        refusal = QString::fromUtf8(error.what());
    }
    // After a refusal the store is unchanged as far as the fields go, so neither they nor the menu
    // are rebuilt.
    if (refusal)
        co_return refusal;

    reloadFromStore();
    // The model is not touched after this wait, so no check that it still exists is needed.
    co_await refresh();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AppModel::removeConnection(Connection connection)
{
    std::optional<QString> failure;
    // Only a StorageError becomes text for the user; another exception reaches whoever awaits this
    // call.
    try {
        dovrelStore->remove(connection.id);
    } catch (const StorageError &error) {
        failure = notSavedText(error, currentSettings.language);
    }
    if (failure)
        co_return failure;
    reloadFromStore();
    co_await refresh();
    co_return std::nullopt;
}

void AppModel::searchStations(const QString &text)
{
    // Comes before the length test, so that shortening the text also stops a search under way and
    // its late answer cannot refill the list.
    if (searchTask)
        searchTask->cancel();
    const QString query = text.trimmed();
    if (UserPerceivedText::length(query) < shortestSearch) {
        setSearchResults({});
        setSearching(false);
        return;
    }
    // Set before the delay runs out, so the search shows as busy from the first keystroke that is
    // long enough.
    setSearching(true);
    searchTask = std::make_shared<TaskHandle>();
    runSearch(QPointer<AppModel>(this), searchTask, query, timing.searchDelay);
}

// Waits before asking, so that quick typing makes one request: with "Be", "Ber" and "Bern" typed
// within the delay, the first two are cancelled in their sleep and only "Bern" reaches the
// provider.
QCoro::Task<void> AppModel::runSearch(QPointer<AppModel> model, std::shared_ptr<TaskHandle> handle, QString query,
                                      std::chrono::milliseconds delay)
{
    try {
        co_await handle->sleep(delay);
        if (handle->isCancelled() || !model)
            co_return;
        const std::shared_ptr<TransportProvider> source = model->currentProvider;
        QList<Station> found;
        try {
            found = co_await source->stations(query);
        } catch (...) {
            // A failure goes on as an empty list, so that the busy state below is still ended.
            found.clear();
        }
        // Tested again because a newer search may have started during the request. A cancelled
        // search changes nothing, as the results and the busy state then belong to whoever
        // cancelled it.
        if (handle->isCancelled() || !model)
            co_return;
        model->setSearchResults(found);
        model->setSearching(false);
    } catch (...) {
        // Nobody awaits a search; a failed one shows as no results.
    }
}

void AppModel::clearSearch()
{
    // Cancelled first, or a pending answer could fill the list again after it was emptied.
    if (searchTask)
        searchTask->cancel();
    setSearchResults({});
    setSearching(false);
}

// MARK: start-up and settings

QCoro::Task<void> AppModel::start()
{
    const QPointer<AppModel> self(this);
    const std::shared_ptr<TelemetryReporter> telemetry = reporter;
    // Only an empty list is seeded, so saved connections never gain an extra one.
    if (seedConnection && dovrelStore->connections().isEmpty()) {
        try {
            dovrelStore->add(Connection{QUuid::createUuid(), Scenario::defaultOrigin(), Scenario::defaultDestination()});
        } catch (const std::exception &) {
            // Seeding is a convenience; a refusal leaves the saved list as it is.
        }
    }
    if (suppressFirstRunNotice) {
        // Starts from the stored settings, because currentSettings is not loaded yet and writing
        // it back would overwrite the user's choices.
        Settings stored = dovrelStore->settings();
        stored.hasSeenFirstRunNotice = true;
        try {
            dovrelStore->update(stored);
        } catch (const StorageError &) {
            // The notice then shows as on a first run.
        }
    }
    // Comes after both writes above, so that the fields include them, and before the steps below,
    // which read currentSettings.
    reloadFromStore();
    configureUpdater();
    reconcileLoginItem();
    configureLocation();
    // Set before the launch is recorded, so that the reporter knows the user's choice by then.
    telemetry->setEnabled(currentSettings.telemetryEnabled);
    co_await telemetry->record(Signal::appLaunched());
    if (!self)
        co_return;
    co_await refresh();
    if (!self)
        co_return;
    co_await sendHeartbeat();
}

QCoro::Task<std::optional<QString>> AppModel::applySettings(Settings newSettings)
{
    const QPointer<AppModel> self(this);
    const std::shared_ptr<TelemetryReporter> telemetry = reporter;
    // Compared and copied before the reload, which overwrites currentSettings with the new values.
    const bool languageChanges = newSettings.language != currentSettings.language;
    const Settings old = currentSettings;

    std::optional<QString> failure;
    try {
        dovrelStore->update(newSettings);
    } catch (const StorageError &error) {
        failure = notSavedText(error, currentSettings.language);
    }
    // When the write fails nothing is applied: the fields, the reporter and the services keep the
    // old settings.
    if (failure)
        co_return failure;
    reloadFromStore();
    telemetry->setEnabled(newSettings.telemetryEnabled);
    co_await telemetry->recordChanges(old, newSettings);
    // The settings are already saved here, so the result is a success even though the model is
    // gone.
    if (!self)
        co_return std::nullopt;

    configureUpdater();
    reconcileLoginItem();
    configureLocation();
    // The factory takes the language, so only a change of language needs a new provider: going
    // from "de" to "fr" builds one, a change of the track display does not. Stations found through
    // the old provider are dropped with it.
    if (languageChanges && providerFactory) {
        setProvider(providerFactory(newSettings.language));
        clearSearch();
    }
    co_await refresh();
    co_return std::nullopt;
}

void AppModel::reconcileLoginItem()
{
    const bool desired = currentSettings.launchAtLogin;
    // The notice is worked out afresh from the wish and the status that came back, so one that no
    // longer applies does not linger.
    const AshvarneLoginItem::LoginItemStatus status = item->apply(desired);
    setLoginItemNotice(AshvarneLoginItem::LoginItemReconciler::notice(desired, status));
}

// MARK: updates and location

void AppModel::configureUpdater()
{
    if (!mayStartUpdater || !Updater::isConfigured())
        return;
    // Made on first need and then kept; later calls only pass on the setting for automatic checks.
    if (!updateWrapper)
        updateWrapper = std::make_unique<Updater>();
    updateWrapper->controller().setAutomaticallyChecksForUpdates(currentSettings.automaticUpdates);
}

LocationMonitor *AppModel::locationMonitor() const
{
    // Null without a source, and also for a source of another kind, which has no manager to start,
    // stop or ask.
    return dynamic_cast<LocationMonitor *>(locationSource.get());
}

void AppModel::configureLocation()
{
    if (!currentSettings.locationOptIn) {
        if (LocationMonitor *monitor = locationMonitor()) {
            // Done while the monitor is still reachable, since the line below the block may drop
            // the last pointer to it.
            monitor->manager().stopMonitoringSignificantLocationChanges();
            monitor->clearLastKnown();
        }
        locationSource = fixedLocation;
    } else {
        // A source already in place is kept, so saving an unrelated setting neither builds a
        // second monitor nor loses its last position.
        if (!locationSource) {
            if (fixedLocation) {
                locationSource = fixedLocation;
            } else {
                std::shared_ptr<LocationMonitor> monitor = monitorFactory();
                // A position request under way can keep the monitor alive after the model, hence
                // the guarded pointer.
                monitor->setOnPermissionChange([model = QPointer<AppModel>(this)] {
                    if (model)
                        model->updateLocationPermission();
                });
                locationSource = std::move(monitor);
            }
        }
        if (LocationMonitor *monitor = locationMonitor()) {
            // While the answer is pending, startIfAuthorized() below does nothing; the monitor
            // calls it again by itself once the authorisation changes.
            if (monitor->manager().authorizationStatus() == AuthorizationStatus::notDetermined)
                monitor->manager().requestWhenInUseAuthorization();
            monitor->startIfAuthorized();
        }
    }
    updateLocationPermission();
}

void AppModel::updateLocationPermission()
{
    // The order decides: a forced value wins, a source without a manager needs no permission, and
    // services that are off come before the authorisation, which says nothing useful without them.
    setLocationPermission([this] {
        if (forcedPermission)
            return *forcedPermission;
        const LocationMonitor *monitor = locationMonitor();
        if (!monitor)
            return LocationPermission::granted;
        if (!monitor->manager().locationServicesEnabled())
            return LocationPermission::servicesOff;
        switch (monitor->manager().authorizationStatus()) {
        case AuthorizationStatus::notDetermined:
            return LocationPermission::notDetermined;
        case AuthorizationStatus::authorizedAlways:
            return LocationPermission::granted;
        // Takes in when-in-use as well as restricted and denied, in line with startIfAuthorized(),
        // which monitors only when authorised always.
        default:
            return LocationPermission::denied;
        }
    }());
}

} // namespace Dovrel
