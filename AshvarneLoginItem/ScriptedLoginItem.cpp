/*
 * Imitates a system registration in memory, so that LoginItem can be run without touching the
 * desktop's entries.
 */
#include "AshvarneLoginItem/ScriptedLoginItem.h"

using namespace Qt::Literals::StringLiterals;

namespace AshvarneLoginItem {

ScriptedLoginItem::Refused::Refused()
    : LoginItemError(u"scripted refusal (\u2026_LOGINITEM_REFUSES)"_s)
{
}

// A missing text and an unknown one end alike: fromRawValue() finds no case and the second
// fallback applies. Case matters, so "Enabled" gives notRegistered.
ScriptedLoginItem::ScriptedLoginItem(const std::optional<QString> &scripted, bool refuses)
    : current(fromRawValue<LoginItemStatus>(scripted.value_or(QString())).value_or(LoginItemStatus::notRegistered))
    , refusing(refuses)
{
}

void ScriptedLoginItem::registerItem()
{
    // Checked before the assignment, so a refusal leaves the status as it was.
    if (refusing)
        throw Refused();
    current = LoginItemStatus::enabled;
}

void ScriptedLoginItem::unregisterItem()
{
    if (refusing)
        throw Refused();
    current = LoginItemStatus::notRegistered;
}

} // namespace AshvarneLoginItem
