#pragma once

#include <optional>

namespace DovrelCore {

// How badly a trip is affected; ordered by raw value.
enum class DisruptionLevel : int {
    none = 0,
    delayed = 1,
    disrupted = 2,
};

std::optional<DisruptionLevel> disruptionLevelFromRaw(int raw);

} // namespace DovrelCore
