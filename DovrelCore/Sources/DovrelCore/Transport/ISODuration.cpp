/*
 * Reads a duration in one pass, collecting digits into a number and adding it to the total when
 * its unit arrives.
 */
#include "DovrelCore/Transport/ISODuration.h"

namespace DovrelCore::ISODuration {

namespace {

std::optional<double> unitSeconds(QChar unit)
{
    switch (unit.unicode()) {
    case u'H':
        return 3600;
    case u'M':
        return 60;
    case u'S':
        return 1;
    default:
        return std::nullopt;
    }
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

} // namespace

std::optional<double> seconds(QStringView text)
{
    // The prefix check also guarantees the two characters that sliced(2) cuts off.
    if (!text.startsWith(u"PT"))
        return std::nullopt;
    double total = 0;
    double number = 0;
    bool hasDigits = false;
    bool hasUnit = false;
    for (const QChar character : text.sliced(2)) {
        if (isAsciiDigit(character)) {
            number = number * 10 + (character.unicode() - u'0');
            hasDigits = true;
            continue;
        }
        const auto unit = unitSeconds(character);
        // A unit needs digits of its own, so "PTH" and "PT1HM" are refused.
        if (!unit || !hasDigits)
            return std::nullopt;
        // "PT1H30M" adds 1 * 3600, then 30 * 60, and gives 5400.
        total += number * *unit;
        number = 0;
        hasDigits = false;
        hasUnit = true;
    }
    // Refuses digits left without a unit, as in "PT5", and a bare "PT".
    if (hasDigits || !hasUnit)
        return std::nullopt;
    return total;
}

} // namespace DovrelCore::ISODuration
