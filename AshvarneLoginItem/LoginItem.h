#pragma once

#include "AshvarneLoginItem/LoginItemService.h"

#include <QString>

#include <memory>

namespace AshvarneLoginItem {

// Keeps the system's login-item registration in line with the launch-at-login wish. It holds no
// state of its own: every call reads the registration anew.
class LoginItem final {
public:
    LoginItem(std::unique_ptr<LoginItemService> service, QString appName);

    LoginItemStatus currentStatus() const;
    // Registers or unregisters when the status disagrees with `desired` and returns the status
    // read afterwards. A refused change is logged, never thrown.
    LoginItemStatus apply(bool desired) const;

    const QString &appName() const { return name; }

private:
    const std::unique_ptr<LoginItemService> service;
    const QString name;
};

} // namespace AshvarneLoginItem
