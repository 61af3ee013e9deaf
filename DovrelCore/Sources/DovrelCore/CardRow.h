#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace DovrelCore {

// One line of the trip card: the call of a ride at one stop.
struct CardRow {
    QString line;
    QString place;
    std::optional<QString> quay;
    bool quayChanged = false;
    QString time;
    qint64 delayMinutes = 0;
    bool cancelled = false;

    // Empty for a cancelled ride, whatever its delay.
    QString delayLabel() const;

    bool operator==(const CardRow &) const = default;
};

} // namespace DovrelCore
