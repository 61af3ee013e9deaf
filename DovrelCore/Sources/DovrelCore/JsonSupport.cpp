/*
 * Helpers for reading fields from JSON objects and for turning texts and UUIDs into their stored
 * form. Failure is told through the return value, so callers can reject a whole record.
 */
#include "DovrelCore/JsonSupport.h"

namespace DovrelCore::JsonSupport {

namespace {

bool isHexDigit(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'f') || (code >= u'A' && code <= u'F');
}

// The 36-character form only: hex digits in groups of 8, 4, 4, 4 and 12, joined by hyphens.
bool isUuidForm(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const bool hyphenPlace = index == 8 || index == 13 || index == 18 || index == 23;
        const bool hyphen = text.at(index) == u'-';
        // Each place must agree on being a hyphen: one at index 7 fails, as does a digit at index
        // 8.
        if (hyphenPlace != hyphen || (!hyphen && !isHexDigit(text.at(index))))
            return false;
    }
    return true;
}

} // namespace

Json text(const QString &value)
{
    return value.toStdString();
}

std::optional<QString> textField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

OptionalNumber optionalNumberField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    // Marked invalid, so a caller can tell a wrong type from a missing number.
    if (!found->is_number())
        return { false, std::nullopt };
    return { true, found->get<double>() };
}

QString uuidText(const QUuid &uuid)
{
    // Qt writes the digits in lower case, hence the conversion.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    // Checked first because QUuid also reads other forms, such as braces.
    if (!isUuidForm(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace DovrelCore::JsonSupport
