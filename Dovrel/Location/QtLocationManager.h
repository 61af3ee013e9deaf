#pragma once

#include "Dovrel/Location/LocationManager.h"

#include <QGeoPositionInfoSource>
#include <QObject>

namespace Dovrel {

// The live location manager over Qt Positioning. The system asks the user when a position is first
// requested, so the authorisation follows what the source does: a delivered position means
// authorised, an access error means denied. No source, or one without positioning methods, means
// that the machine has no location services.
class QtLocationManager final : public QObject, public LocationManager {
    Q_OBJECT

public:
    // Over the system's default source.
    QtLocationManager();
    // Over the given source, which it takes over; none stands for a machine without a source.
    explicit QtLocationManager(QGeoPositionInfoSource *source);

    int authorizationStatus() const override;
    void requestWhenInUseAuthorization() override;
    bool locationServicesEnabled() const override;
    void startMonitoringSignificantLocationChanges() override;
    void stopMonitoringSignificantLocationChanges() override;
    std::optional<QGeoPositionInfo> location() const override;

    static constexpr int requestTimeoutMilliseconds = 30'000;
    static constexpr int monitoringIntervalMilliseconds = 60'000;

private:
    void positionUpdated(const QGeoPositionInfo &position);
    void errorOccurred(QGeoPositionInfoSource::Error error);
    void changeStatus(int status);
    bool isSignificant(const QGeoPositionInfo &position) const;

    QGeoPositionInfoSource *source;
    int status = AuthorizationStatus::notDetermined;
    bool monitoring = false;
    std::optional<QGeoPositionInfo> latest;
    std::optional<QGeoPositionInfo> lastReported;
};

} // namespace Dovrel
