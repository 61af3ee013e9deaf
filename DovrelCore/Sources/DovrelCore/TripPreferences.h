#pragma once

namespace DovrelCore {

// How much later a trip with fewer changes may arrive, as a fraction of the
// earliest-arriving trip's scheduled duration (0.08 means 8 %).
struct TripPreferences {
    double transferPenalty = 0.0;

    // The setting's percentage, clamped to 0...100.
    static TripPreferences fromPercent(int percent);

    bool operator==(const TripPreferences &) const = default;
};

} // namespace DovrelCore
