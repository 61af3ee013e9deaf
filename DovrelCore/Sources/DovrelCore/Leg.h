#pragma once

#include "DovrelCore/ServiceInfo.h"
#include "DovrelCore/StopCall.h"

#include <QString>

#include <optional>
#include <variant>

namespace DovrelCore {

// A ride in a vehicle.
struct TimedLeg {
    StopCall board;
    StopCall alight;
    ServiceInfo service;

    bool operator==(const TimedLeg &) const = default;
};

// A walk or other change between rides.
struct TransferLeg {
    QString kind;
    double duration = 0.0;
    std::optional<QString> fromName;
    std::optional<QString> toName;

    bool operator==(const TransferLeg &) const = default;
};

// One leg of a trip: either a ride or a transfer.
class Leg {
public:
    using Value = std::variant<TimedLeg, TransferLeg>;

    Leg(TimedLeg timed);
    Leg(TransferLeg transfer);

    const Value &value() const;
    std::optional<TimedLeg> timed() const;
    std::optional<TransferLeg> transfer() const;

    bool operator==(const Leg &) const = default;

private:
    Value legValue;
};

} // namespace DovrelCore
