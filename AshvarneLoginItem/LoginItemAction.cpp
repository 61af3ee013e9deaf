/*
 * Supplies the text names and the case list that the shared templates in RawValue.h use to look up
 * an action.
 */
#include "AshvarneLoginItem/LoginItemAction.h"

namespace AshvarneLoginItem {

QString rawValue(LoginItemAction action)
{
    switch (action) {
    case LoginItemAction::registerItem:
        return QStringLiteral("register");
    case LoginItemAction::unregisterItem:
        return QStringLiteral("unregister");
    case LoginItemAction::nothing:
        return QStringLiteral("nothing");
    }
    Q_UNREACHABLE();
}

template<>
QList<LoginItemAction> allCases<LoginItemAction>()
{
    // A new case must be added here too, or fromRawValue() will not find it.
    return {LoginItemAction::registerItem, LoginItemAction::unregisterItem, LoginItemAction::nothing};
}

} // namespace AshvarneLoginItem
