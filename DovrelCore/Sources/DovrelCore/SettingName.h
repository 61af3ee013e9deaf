#pragma once

#include "DovrelCore/RawValue.h"
#include "DovrelCore/Settings.h"

namespace DovrelCore {

// The settings whose changes are counted; the raw values are the case names.
enum class SettingName { language, updates, telemetry, launchAtLogin, showsTrack, overrideMinutes, location, transferPenalty };

QString rawValue(SettingName name);
template<>
QList<SettingName> allCases<SettingName>();

// The settings that differ between the two values, in case order.
// hasSeenFirstRunNotice is not a counted setting.
QList<SettingName> settingChanges(const Settings &from, const Settings &to);

} // namespace DovrelCore
