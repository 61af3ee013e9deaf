#pragma once

#include "DovrelCore/RawValue.h"

namespace DovrelCore {

// The settings whose changes are counted; the raw values are the case names.
enum class SettingName { language, updates, telemetry, launchAtLogin, showsTrack, overrideMinutes, location, transferPenalty };

QString rawValue(SettingName name);
template<>
QList<SettingName> allCases<SettingName>();

} // namespace DovrelCore
