#pragma once

#include <QStringView>

#include <optional>

namespace DovrelCore::ISODuration {

// Reads the time part of an ISO 8601 duration ("PT1H30M") and gives its length in seconds.
// Only whole numbers with the units H, M and S are read; they may repeat and come in any order.
// Anything else (fractions, signs, day or week parts, lower case, blanks) is not a duration.
std::optional<double> seconds(QStringView text);

} // namespace DovrelCore::ISODuration
