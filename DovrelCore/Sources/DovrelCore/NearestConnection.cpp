/*
 * Picks the connection for a position in two passes: the first measures every origin that has
 * coordinates and keeps those within the radius, the second looks for ties with the smallest
 * distance. Candidates point into the caller's list, so a connection is copied only when it is
 * returned.
 */
#include "DovrelCore/NearestConnection.h"

#include <algorithm>

namespace DovrelCore::NearestConnection {

namespace {

constexpr double nearTieMetres = 1.0;

struct Candidate {
    const Connection *connection;
    double distance;
};

QList<Candidate> candidatesWithin(const QList<Connection> &connections, const Coordinate &position, double radius)
{
    QList<Candidate> candidates;
    for (const Connection &connection : connections) {
        const auto origin = connection.origin.coordinate();
        if (!origin)
            continue;
        const double distance = position.distance(*origin);
        if (distance <= radius)
            candidates.append({ &connection, distance });
    }
    return candidates;
}

} // namespace

std::optional<Connection> pick(const QList<Connection> &from, const Coordinate &at,
    const std::optional<Connection> &current, double radius)
{
    const QList<Candidate> candidates = candidatesWithin(from, at, radius);
    if (candidates.isEmpty())
        return std::nullopt;
    const double best = std::ranges::min(candidates, {}, &Candidate::distance).distance;
    const Candidate *firstTie = nullptr;
    for (const Candidate &candidate : candidates) {
        // With a best of 100.0 m, 100.9 still ties and 101.0 does not.
        if (candidate.distance - best >= nearTieMetres)
            continue;
        if (current && candidate.connection->id == current->id)
            return *candidate.connection;
        if (!firstTie)
            firstTie = &candidate;
    }
    // Not null here: the nearest candidate ties with itself.
    return *firstTie->connection;
}

} // namespace DovrelCore::NearestConnection
