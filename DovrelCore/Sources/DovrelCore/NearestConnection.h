#pragma once

#include "DovrelCore/Connection.h"
#include "DovrelCore/Coordinate.h"

#include <QList>

#include <optional>

namespace DovrelCore::NearestConnection {

inline constexpr double maximumDistance = 2000.0;

// The connection whose origin lies nearest to the position, within the radius in metres.
// Among origins less than a metre farther than the nearest, the current connection (by id)
// wins, so that one of several connections from the same stop stays active.
std::optional<Connection> pick(const QList<Connection> &from, const Coordinate &at,
    const std::optional<Connection> &current, double radius);

} // namespace DovrelCore::NearestConnection
