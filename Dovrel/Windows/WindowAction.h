#pragma once

#include <QString>

#include <functional>

namespace Dovrel {

// Opens or closes the window whose identifier (its objectName) is given.
using WindowAction = std::function<void(const QString &identifier)>;

} // namespace Dovrel
