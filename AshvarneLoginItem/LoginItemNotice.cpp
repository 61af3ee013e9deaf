/*
 * Supplies the text names and the case list through which RawValue.h turns notices into text or
 * JSON and back.
 */
#include "AshvarneLoginItem/LoginItemNotice.h"

namespace AshvarneLoginItem {

QString rawValue(LoginItemNotice notice)
{
    switch (notice) {
    case LoginItemNotice::willNotLaunch:
        return QStringLiteral("willNotLaunch");
    case LoginItemNotice::launchesAnyway:
        return QStringLiteral("launchesAnyway");
    }
    // Reached only with a value outside the enumeration, which is undefined behaviour.
    Q_UNREACHABLE();
}

template<>
QList<LoginItemNotice> allCases<LoginItemNotice>()
{
    return {LoginItemNotice::willNotLaunch, LoginItemNotice::launchesAnyway};
}

} // namespace AshvarneLoginItem
