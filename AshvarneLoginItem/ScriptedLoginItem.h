#pragma once

#include "AshvarneLoginItem/LoginItemError.h"
#include "AshvarneLoginItem/LoginItemService.h"

#include <optional>

namespace AshvarneLoginItem {

// The login item of the test mode: a status held in memory, optionally refusing every change.
class ScriptedLoginItem final : public LoginItemService {
public:
    class Refused : public LoginItemError {
    public:
        Refused();
    };

    // The status whose raw value is exactly `scripted`; notRegistered otherwise.
    ScriptedLoginItem(const std::optional<QString> &scripted, bool refuses);

    LoginItemStatus status() const override { return current; }
    // Both throw Refused, and change nothing, when the item refuses.
    void registerItem() override;
    void unregisterItem() override;

    bool refuses() const { return refusing; }

private:
    LoginItemStatus current;
    const bool refusing;
};

} // namespace AshvarneLoginItem
