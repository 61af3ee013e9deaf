/*
 * Labels a delay: 0 gives empty text, 60 gives "+60" and 61 gives ">1h".
 */
#include "DovrelCore/DelayFormat.h"

namespace DovrelCore::DelayFormat {

QString label(qint64 minutes)
{
    if (minutes < 1)
        return {};
    if (minutes > capMinutes)
        return QStringLiteral(">1h");
    return QLatin1Char('+') + QString::number(minutes);
}

} // namespace DovrelCore::DelayFormat
