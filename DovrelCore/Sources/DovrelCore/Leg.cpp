/*
 * Wraps a ride or a transfer in one variant; timed() and transfer() each return a copy when the
 * leg is of that kind, so exactly one has a value.
 */
#include "DovrelCore/Leg.h"

namespace DovrelCore {

Leg::Leg(TimedLeg timed)
    : legValue(std::move(timed))
{
}

Leg::Leg(TransferLeg transfer)
    : legValue(std::move(transfer))
{
}

const Leg::Value &Leg::value() const
{
    return legValue;
}

std::optional<TimedLeg> Leg::timed() const
{
    if (const auto *leg = std::get_if<TimedLeg>(&legValue))
        return *leg;
    return std::nullopt;
}

std::optional<TransferLeg> Leg::transfer() const
{
    if (const auto *leg = std::get_if<TransferLeg>(&legValue))
        return *leg;
    return std::nullopt;
}

} // namespace DovrelCore
