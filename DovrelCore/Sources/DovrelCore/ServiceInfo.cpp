/*
 * Puts a mode letter before line names whose first character is a number, so bus "12A" becomes
 * "B12A"; other names pass unchanged.
 */
#include "DovrelCore/ServiceInfo.h"

namespace DovrelCore {

namespace {

bool startsWithNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Characters beyond U+FFFF take two UTF-16 units, which must be joined before the test.
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
        ? QChar::surrogateToUcs4(text.at(0), text.at(1))
        : char32_t(text.at(0).unicode());
    return QChar::isNumber(first);
}

QString modePrefix(const QString &mode)
{
    const QString lowered = mode.toLower();
    if (lowered == u"tram")
        return QStringLiteral("T");
    if (lowered == u"bus" || lowered == u"coach")
        return QStringLiteral("B");
    if (lowered == u"metro")
        return QStringLiteral("M");
    return {};
}

} // namespace

QString ServiceInfo::displayLineName(const QString &published, const QString &mode)
{
    if (!startsWithNumber(published))
        return published;
    // A mode without a letter adds nothing.
    return modePrefix(mode) + published;
}

} // namespace DovrelCore
