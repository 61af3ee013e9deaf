#pragma once

#include "DovrelCore/DisruptionLevel.h"
#include "DovrelCore/MenuBarDisplay.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace DovrelCore {

// What the menu-bar item tells about the recommended trip. The empty title has no line,
// time or quay, no delay and no disruption.
struct MenuBarTitle {
    std::optional<QString> line;
    std::optional<QString> time;
    qint64 delayMinutes = 0;
    DisruptionLevel disruption = DisruptionLevel::none;
    std::optional<QString> quay;

    // The system symbol shown when there is no trip to tell about.
    static QString symbolName();

    MenuBarDisplay display() const;
    QString text() const;

    bool operator==(const MenuBarTitle &) const = default;
};

} // namespace DovrelCore
