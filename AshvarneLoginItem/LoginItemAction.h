#pragma once

#include "AshvarneLoginItem/RawValue.h"

#include <QHashFunctions>

namespace AshvarneLoginItem {

// What applying the launch-at-login wish does to the registration. `register` is a C++
// keyword, so the cases carry an Item suffix; their raw values are "register", "unregister"
// and "nothing".
enum class LoginItemAction { registerItem, unregisterItem, nothing };

QString rawValue(LoginItemAction action);
template<>
QList<LoginItemAction> allCases<LoginItemAction>();

inline size_t qHash(LoginItemAction action, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(action), seed);
}

} // namespace AshvarneLoginItem
