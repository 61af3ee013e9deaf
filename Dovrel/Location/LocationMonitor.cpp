/*
 * Sits between a location manager and the model, keeping the last position and passing on changes
 * of authorisation. The manager's reports are queued to the monitor's own thread, so the stored
 * position needs no lock. currentPosition() answers from what is already known and never waits for
 * a new fix.
 */
#include "Dovrel/Location/LocationMonitor.h"

#include "Dovrel/Location/QtLocationManager.h"

#include <QMetaObject>

namespace Dovrel {

LocationMonitor::LocationMonitor()
    : LocationMonitor(std::make_unique<QtLocationManager>())
{
}

LocationMonitor::LocationMonitor(std::unique_ptr<LocationManager> manager)
    : locationManager(std::move(manager))
{
    locationManager->setDelegate(this);
}

LocationMonitor::~LocationMonitor()
{
    // Cleared before the members go, so that the manager cannot report to a half-destroyed
    // monitor.
    locationManager->setDelegate(nullptr);
}

LocationManager &LocationMonitor::manager() const
{
    return *locationManager;
}

const std::optional<QGeoPositionInfo> &LocationMonitor::lastKnown() const
{
    return lastKnownLocation;
}

void LocationMonitor::clearLastKnown()
{
    lastKnownLocation.reset();
}

void LocationMonitor::setOnPermissionChange(std::function<void()> callback)
{
    onPermissionChange = std::move(callback);
}

void LocationMonitor::startIfAuthorized()
{
    if (locationManager->authorizationStatus() != AuthorizationStatus::authorizedAlways)
        return;
    locationManager->startMonitoringSignificantLocationChanges();
    // A manager without a position leaves the earlier one in place.
    if (auto current = locationManager->location())
        lastKnownLocation = std::move(current);
}

QCoro::Task<std::optional<DovrelCore::Coordinate>> LocationMonitor::currentPosition()
{
    // Before the first report arrives, the manager's own position serves instead.
    const auto known = lastKnownLocation ? lastKnownLocation : locationManager->location();
    if (!known)
        co_return std::nullopt;
    co_return DovrelCore::Coordinate{known->coordinate().latitude(), known->coordinate().longitude()};
}

void LocationMonitor::locationManagerDidUpdateLocations(const QList<QGeoPositionInfo> &locations)
{
    if (locations.isEmpty())
        return;
    // The last entry is taken as the newest. It is copied into the call because the list is only a
    // reference and may be gone when the call runs.
    QMetaObject::invokeMethod(
        this, [this, latest = locations.last()] { lastKnownLocation = latest; }, Qt::QueuedConnection);
}

void LocationMonitor::locationManagerDidChangeAuthorization()
{
    QMetaObject::invokeMethod(this, [this] { authorizationChanged(); }, Qt::QueuedConnection);
}

void LocationMonitor::locationManagerDidFailWithError(const QString &)
{
}

void LocationMonitor::authorizationChanged()
{
    // Monitoring starts first, so the callback already finds any position the manager had.
    startIfAuthorized();
    if (onPermissionChange)
        onPermissionChange();
}

} // namespace Dovrel
