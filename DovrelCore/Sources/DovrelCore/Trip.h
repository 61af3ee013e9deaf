#pragma once

#include "DovrelCore/DisruptionLevel.h"
#include "DovrelCore/DisruptionReason.h"
#include "DovrelCore/Leg.h"
#include "DovrelCore/StopCall.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace DovrelCore {

// One journey option; every derived value is computed afresh from the stored fields.
struct Trip {
    QString id;
    QDateTime startTime;
    QDateTime endTime;
    // As the service states it; vehicleChanges() is what the app decides on.
    int transfers = 0;
    QList<Leg> legs;
    QList<QString> alerts;

    QList<TimedLeg> timedLegs() const;
    std::optional<TimedLeg> firstTimedLeg() const;
    std::optional<StopCall> departure() const;
    std::optional<QString> lineName() const;
    qint64 delayMinutes() const;
    // The end time plus the lateness of the last alighting; running early never brings it forward.
    QDateTime arrival() const;
    // Seconds from startTime to endTime, without any delay.
    double scheduledDuration() const;
    int vehicleChanges() const;
    DisruptionLevel disruption() const;
    QList<DisruptionReason> disruptionReasons() const;
    // Still worth showing at `at`: the effective departure lies at most 60 s in the past.
    bool isUpcoming(const QDateTime &at) const;

    bool operator==(const Trip &) const = default;
};

} // namespace DovrelCore
