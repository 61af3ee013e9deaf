/*
 * Turns a percentage into a fraction: 8 gives 0.08, 150 gives 1.0.
 */
#include "DovrelCore/TripPreferences.h"

#include <algorithm>

namespace DovrelCore {

TripPreferences TripPreferences::fromPercent(int percent)
{
    return TripPreferences{double(std::clamp(percent, 0, 100)) / 100.0};
}

} // namespace DovrelCore
