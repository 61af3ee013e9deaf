#include "DovrelCore/DisruptionReason.h"

namespace DovrelCore {

DisruptionReason::DisruptionReason(Cancelled reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(Unplanned reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(PlatformChange reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason::DisruptionReason(Advisory reason)
    : reasonValue(std::move(reason))
{
}

DisruptionReason DisruptionReason::cancelled(const QString &line)
{
    return Cancelled{line};
}

DisruptionReason DisruptionReason::unplanned(const QString &line)
{
    return Unplanned{line};
}

DisruptionReason DisruptionReason::platformChange(const QString &stop, const QString &from, const QString &to)
{
    return PlatformChange{stop, from, to};
}

DisruptionReason DisruptionReason::advisory(const QString &text)
{
    return Advisory{text};
}

const DisruptionReason::Value &DisruptionReason::value() const
{
    return reasonValue;
}

bool DisruptionReason::isSevere() const
{
    return !std::holds_alternative<PlatformChange>(reasonValue);
}

} // namespace DovrelCore
