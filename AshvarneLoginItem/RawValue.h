#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace AshvarneLoginItem {

// Enumerations with text raw values provide rawValue(E) and a specialisation of
// allCases<E>() listing their cases in order; lookup, JSON and hashing are shared.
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

template<typename E>
QJsonValue toJson(E value)
{
    return rawValue(value);
}

template<typename E>
std::optional<E> fromJson(const QJsonValue &json)
{
    if (!json.isString())
        return std::nullopt;
    return fromRawValue<E>(json.toString());
}

} // namespace AshvarneLoginItem
