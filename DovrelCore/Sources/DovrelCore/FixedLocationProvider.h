#pragma once

#include "DovrelCore/LocationProvider.h"

namespace DovrelCore {

// Always the position it was made with (or none).
class FixedLocationProvider final : public LocationProvider {
public:
    explicit FixedLocationProvider(std::optional<Coordinate> position);
    QCoro::Task<std::optional<Coordinate>> currentPosition() override;

private:
    std::optional<Coordinate> position;
};

} // namespace DovrelCore
