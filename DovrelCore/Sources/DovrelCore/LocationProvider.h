#pragma once

#include "DovrelCore/Coordinate.h"

#include <QCoroTask>

#include <optional>

namespace DovrelCore {

// The source of the current position; it never fails, it just may know none.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    virtual QCoro::Task<std::optional<Coordinate>> currentPosition() = 0;
};

} // namespace DovrelCore
