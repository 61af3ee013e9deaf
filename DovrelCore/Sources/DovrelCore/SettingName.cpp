/*
 * Maps each setting to its text by position, using the numeric value of the case as the index.
 */
#include "DovrelCore/SettingName.h"

#include <QStringList>

namespace DovrelCore {

QString rawValue(SettingName name)
{
    // Must keep the order of the enum, from language at 0 to transferPenalty at 7; otherwise
    // settings would be reported under each other's names.
    static const QStringList raws{QStringLiteral("language"),      QStringLiteral("updates"),
                                  QStringLiteral("telemetry"),     QStringLiteral("launchAtLogin"),
                                  QStringLiteral("showsTrack"),    QStringLiteral("overrideMinutes"),
                                  QStringLiteral("location"),      QStringLiteral("transferPenalty")};
    return raws.at(static_cast<qsizetype>(name));
}

template<>
QList<SettingName> allCases<SettingName>()
{
    // fromRawValue can find only the cases listed here.
    return {SettingName::language,      SettingName::updates,    SettingName::telemetry,
            SettingName::launchAtLogin, SettingName::showsTrack, SettingName::overrideMinutes,
            SettingName::location,      SettingName::transferPenalty};
}

} // namespace DovrelCore
