#pragma once

#include <QGeoPositionInfo>
#include <QList>
#include <QString>

#include <optional>

namespace Dovrel {

// Authorisation states as raw numbers; the model compares against these numbers.
namespace AuthorizationStatus {
inline constexpr int notDetermined = 0;
inline constexpr int restricted = 1;
inline constexpr int denied = 2;
inline constexpr int authorizedAlways = 3;
inline constexpr int authorizedWhenInUse = 4;
} // namespace AuthorizationStatus

// Receives what a location manager learns. The calls may come from any thread.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(const QList<QGeoPositionInfo> &locations) = 0;
    virtual void locationManagerDidChangeAuthorization() = 0;
    virtual void locationManagerDidFailWithError(const QString &error) = 0;
};

// The platform's location services, as far as the application uses them.
class LocationManager {
public:
    virtual ~LocationManager() = default;

    // Not owned; none until set. The delegate must outlive the manager's use of it.
    void setDelegate(LocationManagerDelegate *delegate) { managerDelegate = delegate; }
    LocationManagerDelegate *delegate() const { return managerDelegate; }

    virtual int authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization() = 0;
    // False when the machine offers no location service at all.
    virtual bool locationServicesEnabled() const = 0;
    // Positions are reported only after a move of about significantDistance metres.
    virtual void startMonitoringSignificantLocationChanges() = 0;
    virtual void stopMonitoringSignificantLocationChanges() = 0;
    // The most recent position the manager knows, if any.
    virtual std::optional<QGeoPositionInfo> location() const = 0;

    static constexpr double significantDistance = 100.0;

private:
    LocationManagerDelegate *managerDelegate = nullptr;
};

} // namespace Dovrel
