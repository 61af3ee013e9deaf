/*
 * Turns a row's delay in minutes into its label through DelayFormat.
 */
#include "DovrelCore/CardRow.h"

#include "DovrelCore/DelayFormat.h"

namespace DovrelCore {

QString CardRow::delayLabel() const
{
    if (cancelled)
        return {};
    return DelayFormat::label(delayMinutes);
}

} // namespace DovrelCore
