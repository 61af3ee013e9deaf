/*
 * Names the login item statuses and maps platform numbers to them, both by way of the case list.
 */
#include "AshvarneLoginItem/LoginItemStatus.h"

namespace AshvarneLoginItem {

QString rawValue(LoginItemStatus status)
{
    switch (status) {
    case LoginItemStatus::notRegistered:
        return QStringLiteral("notRegistered");
    case LoginItemStatus::enabled:
        return QStringLiteral("enabled");
    case LoginItemStatus::requiresApproval:
        return QStringLiteral("requiresApproval");
    case LoginItemStatus::notFound:
        return QStringLiteral("notFound");
    }
    Q_UNREACHABLE();
}

template<>
QList<LoginItemStatus> allCases<LoginItemStatus>()
{
    return {LoginItemStatus::notRegistered, LoginItemStatus::enabled, LoginItemStatus::requiresApproval,
            LoginItemStatus::notFound};
}

// Compares against the listed cases instead of casting, so no value outside the enumeration gets
// through: 2 gives requiresApproval, while 7 matches nothing and falls back to notRegistered. A
// case left out of allCases() would fall back as well.
LoginItemStatus loginItemStatusFromPlatformValue(qint64 value)
{
    for (const auto status : allCases<LoginItemStatus>()) {
        if (static_cast<qint64>(status) == value)
            return status;
    }
    return LoginItemStatus::notRegistered;
}

} // namespace AshvarneLoginItem
