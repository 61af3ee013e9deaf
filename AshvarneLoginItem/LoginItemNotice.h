#pragma once

#include "AshvarneLoginItem/RawValue.h"

#include <QHashFunctions>

namespace AshvarneLoginItem {

// What the user must still do in the desktop's settings when the registration and the wish disagree.
enum class LoginItemNotice { willNotLaunch, launchesAnyway };

QString rawValue(LoginItemNotice notice);
template<>
QList<LoginItemNotice> allCases<LoginItemNotice>();

inline size_t qHash(LoginItemNotice notice, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(notice), seed);
}

} // namespace AshvarneLoginItem
