/*
 * Maps a number to the level with that value; others, such as 3 or -1, give nullopt rather than an
 * enum value without a name.
 */
#include "DovrelCore/DisruptionLevel.h"

namespace DovrelCore {

std::optional<DisruptionLevel> disruptionLevelFromRaw(int raw)
{
    switch (raw) {
    case int(DisruptionLevel::none):
        return DisruptionLevel::none;
    case int(DisruptionLevel::delayed):
        return DisruptionLevel::delayed;
    case int(DisruptionLevel::disrupted):
        return DisruptionLevel::disrupted;
    default:
        return std::nullopt;
    }
}

} // namespace DovrelCore
