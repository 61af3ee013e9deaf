/*
 * Saves the variable's state on construction and restores it on destruction.
 */
#include "TestSupport/ScopedEnvironment.h"

#include <QtGlobal>

namespace TestSupport {

// An unset variable is remembered as none, unlike an empty one. Only the name's pointer is kept,
// so the string must outlive this object.
ScopedEnvironment::ScopedEnvironment(const char *name, const std::optional<QByteArray> &value)
    : name(name)
    , oldValue(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
{
    apply(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    apply(name, oldValue);
}

void ScopedEnvironment::apply(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace TestSupport
