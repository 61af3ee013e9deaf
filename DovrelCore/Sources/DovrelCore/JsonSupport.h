#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QUuid>

#include <optional>

// Small readers and writers shared by the JSON forms of the stored values.
namespace DovrelCore::JsonSupport {

using Json = nlohmann::ordered_json;

Json text(const QString &value);

// The text under the key; none when the key is missing or does not hold a string.
std::optional<QString> textField(const Json &object, const char *key);

// An optional number: a missing key or null gives an absent value, any other non-number fails.
struct OptionalNumber {
    bool valid = true;
    std::optional<double> value;
};
OptionalNumber optionalNumberField(const Json &object, const char *key);

// The standard 36-character form with upper-case hexadecimal digits.
QString uuidText(const QUuid &uuid);
// Reads the 36-character form in either case; anything else gives none.
std::optional<QUuid> uuidFromText(const QString &text);

} // namespace DovrelCore::JsonSupport
