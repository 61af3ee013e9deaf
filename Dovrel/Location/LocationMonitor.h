#pragma once

#include "Dovrel/Location/LocationManager.h"

#include "DovrelCore/LocationProvider.h"

#include <QObject>

#include <functional>
#include <memory>

namespace Dovrel {

// The live position source: the delegate of its own location manager, keeping the last position it
// learnt. Lives on the main thread; the manager's reports may come from any thread and are carried
// over to the main thread before they touch the monitor, so a report that arrives after the monitor
// is gone is dropped.
class LocationMonitor final : public QObject, public DovrelCore::LocationProvider, public LocationManagerDelegate {
    Q_OBJECT

public:
    // Over the live manager.
    LocationMonitor();
    explicit LocationMonitor(std::unique_ptr<LocationManager> manager);
    ~LocationMonitor() override;

    LocationManager &manager() const;
    const std::optional<QGeoPositionInfo> &lastKnown() const;
    void clearLastKnown();
    // Run on the main thread after every authorisation change.
    void setOnPermissionChange(std::function<void()> callback);

    // Starts significant-change monitoring when the manager is authorised always.
    void startIfAuthorized();

    QCoro::Task<std::optional<DovrelCore::Coordinate>> currentPosition() override;

    void locationManagerDidUpdateLocations(const QList<QGeoPositionInfo> &locations) override;
    void locationManagerDidChangeAuthorization() override;
    void locationManagerDidFailWithError(const QString &error) override;

private:
    void authorizationChanged();

    std::unique_ptr<LocationManager> locationManager;
    std::optional<QGeoPositionInfo> lastKnownLocation;
    std::function<void()> onPermissionChange;
};

} // namespace Dovrel
