/*
 * Answers each request with the position given at construction, without waiting on anything.
 */
#include "DovrelCore/FixedLocationProvider.h"

namespace DovrelCore {

FixedLocationProvider::FixedLocationProvider(std::optional<Coordinate> position)
    : position(position)
{
}

QCoro::Task<std::optional<Coordinate>> FixedLocationProvider::currentPosition()
{
    co_return position;
}

} // namespace DovrelCore
