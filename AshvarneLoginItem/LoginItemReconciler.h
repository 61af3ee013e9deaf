#pragma once

#include "AshvarneLoginItem/LoginItemAction.h"
#include "AshvarneLoginItem/LoginItemNotice.h"
#include "AshvarneLoginItem/LoginItemStatus.h"

#include <optional>

namespace AshvarneLoginItem::LoginItemReconciler {

// requiresApproval counts as registered: it is never registered again, but it is unregistered.
LoginItemAction action(bool desired, LoginItemStatus actual);
// None when the desktop already does what the user wants.
std::optional<LoginItemNotice> notice(bool desired, LoginItemStatus actual);

} // namespace AshvarneLoginItem::LoginItemReconciler
