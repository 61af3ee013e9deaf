#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace DovrelCore::InternetDateTime {

// Reads an RFC 3339 internet date-time ("2026-08-09T12:40:00Z", "2026-08-09T14:40:00.250+02:00")
// from the trimmed text and gives the instant it names, in UTC. The zone designator is required:
// a date-time without one names no instant. Fractions finer than milliseconds are cut off.
// Keeps no state, so it is safe to call from any thread.
std::optional<QDateTime> parse(QStringView text);

} // namespace DovrelCore::InternetDateTime
