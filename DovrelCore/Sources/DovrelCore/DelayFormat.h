#pragma once

#include <QString>
#include <QtGlobal>

namespace DovrelCore::DelayFormat {

// Delays above this many minutes are shown as ">1h" rather than in full.
inline constexpr qint64 capMinutes = 60;

// "+N" for a delay of at least one minute, ">1h" past the cap, empty otherwise.
QString label(qint64 minutes);

} // namespace DovrelCore::DelayFormat
