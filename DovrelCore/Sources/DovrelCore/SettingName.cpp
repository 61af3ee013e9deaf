#include "DovrelCore/SettingName.h"

#include <QStringList>

namespace DovrelCore {

QString rawValue(SettingName name)
{
    static const QStringList raws{QStringLiteral("language"),      QStringLiteral("updates"),
                                  QStringLiteral("telemetry"),     QStringLiteral("launchAtLogin"),
                                  QStringLiteral("showsTrack"),    QStringLiteral("overrideMinutes"),
                                  QStringLiteral("location"),      QStringLiteral("transferPenalty")};
    return raws.at(static_cast<qsizetype>(name));
}

template<>
QList<SettingName> allCases<SettingName>()
{
    return {SettingName::language,      SettingName::updates,    SettingName::telemetry,
            SettingName::launchAtLogin, SettingName::showsTrack, SettingName::overrideMinutes,
            SettingName::location,      SettingName::transferPenalty};
}

QList<SettingName> settingChanges(const Settings &from, const Settings &to)
{
    const std::pair<SettingName, bool> comparisons[] = {
        {SettingName::language, from.language != to.language},
        {SettingName::updates, from.automaticUpdates != to.automaticUpdates},
        {SettingName::telemetry, from.telemetryEnabled != to.telemetryEnabled},
        {SettingName::launchAtLogin, from.launchAtLogin != to.launchAtLogin},
        {SettingName::showsTrack, from.showTrackInMenuBar != to.showTrackInMenuBar},
        {SettingName::overrideMinutes, from.manualOverrideMinutes != to.manualOverrideMinutes},
        {SettingName::location, from.locationOptIn != to.locationOptIn},
        {SettingName::transferPenalty, from.transferPenaltyPercent != to.transferPenaltyPercent},
    };
    QList<SettingName> changed;
    for (const auto &[name, differs] : comparisons) {
        if (differs)
            changed.append(name);
    }
    return changed;
}

} // namespace DovrelCore
