/*
 * Joins the title's parts into the menu-bar text, or gives an icon when the line or the time is
 * missing.
 */
#include "DovrelCore/MenuBarTitle.h"

#include "DovrelCore/DelayFormat.h"

using namespace Qt::StringLiterals;

namespace DovrelCore {

QString MenuBarTitle::symbolName()
{
    return u"tram.fill"_s;
}

MenuBarDisplay MenuBarTitle::display() const
{
    if (!line || !time)
        return {MenuBarDisplay::Icon{symbolName()}};

    QString text = *line + QLatin1Char(' ') + *time + DelayFormat::label(delayMinutes);
    if (quay)
        text += u" ["_s + *quay + QLatin1Char(']');
    // Goes in front of the finished text; U+FE0E asks for the plain, uncoloured form of the
    // warning sign.
    if (disruption == DisruptionLevel::disrupted)
        text.prepend(u"\u26A0\uFE0E "_s);
    return {MenuBarDisplay::Text{text}};
}

QString MenuBarTitle::text() const
{
    return display().text();
}

} // namespace DovrelCore
