/*
 * Gives the plain-text form of a display: an icon named tram.fill reads as [tram.fill], while a
 * text comes back unchanged.
 */
#include "DovrelCore/MenuBarDisplay.h"

namespace DovrelCore {

QString MenuBarDisplay::text() const
{
    if (const auto *icon = std::get_if<Icon>(&value))
        return QLatin1Char('[') + icon->symbolName + QLatin1Char(']');
    return std::get<Text>(value).text;
}

std::optional<QString> MenuBarDisplay::symbolName() const
{
    if (const auto *icon = std::get_if<Icon>(&value))
        return icon->symbolName;
    return std::nullopt;
}

} // namespace DovrelCore
