#pragma once

#include "AshvarneLoginItem/RawValue.h"

#include <QHashFunctions>

namespace AshvarneLoginItem {

// The system's record of the login item; the numbers are the platform's status values.
enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

QString rawValue(LoginItemStatus status);
template<>
QList<LoginItemStatus> allCases<LoginItemStatus>();

// Values the platform does not define count as notRegistered.
LoginItemStatus loginItemStatusFromPlatformValue(qint64 value);

inline size_t qHash(LoginItemStatus status, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(status), seed);
}

} // namespace AshvarneLoginItem
