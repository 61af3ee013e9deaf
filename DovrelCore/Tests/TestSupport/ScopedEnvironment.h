#pragma once

#include <QByteArray>

#include <optional>

namespace TestSupport {

// Sets an environment variable, or unsets it for none, for one scope and puts the old state back
// afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const std::optional<QByteArray> &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    static void apply(const char *name, const std::optional<QByteArray> &value);

    const char *name;
    std::optional<QByteArray> oldValue;
};

} // namespace TestSupport
