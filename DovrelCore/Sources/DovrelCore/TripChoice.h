#pragma once

#include "DovrelCore/Trip.h"
#include "DovrelCore/TripPreferences.h"

#include <QDateTime>
#include <QList>

#include <optional>
#include <variant>

namespace DovrelCore::TripChoice {

// Why the recommended trip is not the one that leaves first.
class Reason {
public:
    struct FewerChanges {
        int saved = 0;
        bool operator==(const FewerChanges &) const = default;
    };
    struct ArrivesEarlier {
        bool operator==(const ArrivesEarlier &) const = default;
    };
    using Value = std::variant<FewerChanges, ArrivesEarlier>;

    Reason(FewerChanges reason);
    Reason(ArrivesEarlier reason);

    static Reason fewerChanges(int saved);
    static Reason arrivesEarlier();

    const Value &value() const;

    bool operator==(const Reason &) const = default;

private:
    Value reasonValue;
};

struct Selection {
    Trip trip;
    Trip soonest;
    std::optional<Reason> reason = std::nullopt;

    bool operator==(const Selection &) const = default;
};

// The trip to recommend among the provider's trips; absent only for an empty list.
std::optional<Selection> pick(const QList<Trip> &trips, const QDateTime &now, const TripPreferences &preferences);

} // namespace DovrelCore::TripChoice
