#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace DovrelCore {

// Enumerations with text raw values provide rawValue(E) and a specialisation of
// allCases<E>() listing their cases in order; lookup by raw value is shared.
template<typename E>
QList<E> allCases();

template<typename E>
std::optional<E> fromRawValue(const QString &raw)
{
    for (const E value : allCases<E>()) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace DovrelCore
