#pragma once

#include "AshvarneLoginItem/LoginItemStatus.h"

namespace AshvarneLoginItem {

// The system's registration of the application as a login item.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // Both throw LoginItemError when the system refuses the change.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

} // namespace AshvarneLoginItem
