#pragma once

#include "DovrelCore/Station.h"
#include "DovrelCore/Trip.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

namespace DovrelCore {

// Every source of timetable data. Both requests may throw: the live chain throws
// TransportError only, other sources may throw errors of their own.
// Parameters are taken by value so that they outlive the caller's temporaries
// while a request is suspended.
class TransportProvider {
public:
    // The number of trips a refresh asks for.
    static constexpr int defaultTripLimit = 4;

    virtual ~TransportProvider() = default;

    // Stops matching what the user typed, best matches first.
    virtual QCoro::Task<QList<Station>> stations(QString matching) = 0;

    // Trips between two stop references from `at` on, ordered by start time.
    virtual QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) = 0;

    // The same with defaultTripLimit. An implementation that overrides trips()
    // hides this overload unless it declares `using TransportProvider::trips;`.
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at);
};

} // namespace DovrelCore
