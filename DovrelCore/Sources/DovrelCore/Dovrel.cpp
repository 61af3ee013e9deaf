/*
 * Provides the version and the data-source credit; the English credit is built on first use and
 * then returned by reference.
 */
#include "DovrelCore/Dovrel.h"

#include "DovrelCore/Strings.h"

namespace DovrelCore::Dovrel {

const QString version = QStringLiteral(DOVREL_VERSION);

const QString &attribution()
{
    static const QString english = Strings::attribution(QStringLiteral("en"));
    return english;
}

QString attribution(const QString &language)
{
    return Strings::attribution(language);
}

} // namespace DovrelCore::Dovrel
