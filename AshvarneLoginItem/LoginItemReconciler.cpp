/*
 * Decides, without side effects, what to do about a wish and a status, and what to tell the user
 * afterwards.
 */
#include "AshvarneLoginItem/LoginItemReconciler.h"

namespace AshvarneLoginItem::LoginItemReconciler {

namespace {

// An entry awaiting approval exists, so it counts here although it does not launch.
bool isRegistered(LoginItemStatus status)
{
    return status == LoginItemStatus::enabled || status == LoginItemStatus::requiresApproval;
}

} // namespace

LoginItemAction action(bool desired, LoginItemStatus actual)
{
    if (desired == isRegistered(actual))
        return LoginItemAction::nothing;
    return desired ? LoginItemAction::registerItem : LoginItemAction::unregisterItem;
}

std::optional<LoginItemNotice> notice(bool desired, LoginItemStatus actual)
{
    const bool launches = actual == LoginItemStatus::enabled;
    // Stricter than action(): with requiresApproval and a wish to launch, there is nothing to
    // register, yet the user is still told.
    if (desired && !launches)
        return LoginItemNotice::willNotLaunch;
    if (!desired && isRegistered(actual))
        return LoginItemNotice::launchesAnyway;
    return std::nullopt;
}

} // namespace AshvarneLoginItem::LoginItemReconciler
