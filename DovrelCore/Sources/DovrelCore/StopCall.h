#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace DovrelCore {

// The call of a vehicle at a stop, at the start or the end of a ride.
struct StopCall {
    QString stopPointRef;
    QString name;
    std::optional<QString> plannedQuay;
    std::optional<QString> estimatedQuay;
    QDateTime timetabledTime;
    std::optional<QDateTime> estimatedTime;

    std::optional<QString> quay() const;
    bool quayChanged() const;
    QDateTime displayTime() const;
    QDateTime effectiveTime() const;
    // Whole minutes late; never negative, a stop call running early counts as on time.
    qint64 delayMinutes() const;
    bool isDelayed() const;

    bool operator==(const StopCall &) const = default;
};

} // namespace DovrelCore
