/*
 * Translates the events of a Qt position source into authorisation states and significant moves.
 * requestWhenInUseAuthorization() asks for a single position, and the answer or the error sets the
 * status; monitoring then asks for regular updates. Every valid position refreshes the latest one,
 * but the delegate hears only of those far enough from the last one reported.
 */
#include "Dovrel/Location/QtLocationManager.h"

#include <algorithm>

namespace Dovrel {

using namespace Qt::Literals::StringLiterals;

namespace {

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return u"access to the position was refused"_s;
    case QGeoPositionInfoSource::ClosedError:
        return u"the location service was closed"_s;
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return u"no position arrived in time"_s;
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return u"the location service failed"_s;
}

} // namespace

QtLocationManager::QtLocationManager()
    : QtLocationManager(QGeoPositionInfoSource::createDefaultSource(nullptr))
{
}

QtLocationManager::QtLocationManager(QGeoPositionInfoSource *source)
    : source(source)
{
    if (!source)
        return;
    // Parenting hands over ownership: the source is deleted together with this manager.
    source->setParent(this);
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, &QtLocationManager::positionUpdated);
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, &QtLocationManager::errorOccurred);
}

int QtLocationManager::authorizationStatus() const
{
    return status;
}

void QtLocationManager::requestWhenInUseAuthorization()
{
    // A request that times out leaves the status undetermined, so a later call may ask again.
    if (source && status == AuthorizationStatus::notDetermined)
        source->requestUpdate(requestTimeoutMilliseconds);
}

bool QtLocationManager::locationServicesEnabled() const
{
    return source && source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

void QtLocationManager::startMonitoringSignificantLocationChanges()
{
    // A second start while monitoring would clear the last reported position and report the same
    // place again.
    if (!source || monitoring)
        return;
    monitoring = true;
    // With nothing reported yet, the first position after a start counts as significant wherever
    // it is.
    lastReported.reset();
    // The source's own minimum wins when it is longer: a minimum of 90'000 gives 90'000, one of
    // 1'000 gives 60'000.
    source->setUpdateInterval(std::max(monitoringIntervalMilliseconds, source->minimumUpdateInterval()));
    source->startUpdates();
}

void QtLocationManager::stopMonitoringSignificantLocationChanges()
{
    if (!source || !monitoring)
        return;
    monitoring = false;
    source->stopUpdates();
}

std::optional<QGeoPositionInfo> QtLocationManager::location() const
{
    return latest;
}

void QtLocationManager::positionUpdated(const QGeoPositionInfo &position)
{
    if (!position.isValid() || !position.coordinate().isValid())
        return;
    // Stored before the status changes, so that a delegate told of the authorisation can already
    // read it through location().
    latest = position;
    changeStatus(AuthorizationStatus::authorizedAlways);
    if (!monitoring || !isSignificant(position))
        return;
    // Moves only on a report, so small steps add up: walking straight on, 60 metres is passed over
    // and 120 metres is reported.
    lastReported = position;
    if (delegate())
        delegate()->locationManagerDidUpdateLocations({position});
}

void QtLocationManager::errorOccurred(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    // A refusal reaches the delegate as a change of authorisation and not as a failure. A valid
    // position later sets the status back to authorised.
    if (error == QGeoPositionInfoSource::AccessError) {
        changeStatus(AuthorizationStatus::denied);
        return;
    }
    if (delegate())
        delegate()->locationManagerDidFailWithError(describe(error));
}

void QtLocationManager::changeStatus(int newStatus)
{
    // Each valid position comes through here, so without this test the delegate would be told of a
    // change every time.
    if (status == newStatus)
        return;
    status = newStatus;
    if (delegate())
        delegate()->locationManagerDidChangeAuthorization();
}

bool QtLocationManager::isSignificant(const QGeoPositionInfo &position) const
{
    return !lastReported
        || lastReported->coordinate().distanceTo(position.coordinate()) >= significantDistance;
}

} // namespace Dovrel
