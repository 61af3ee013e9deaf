#pragma once

#include "DovrelCore/MenuState.h"

#include <QString>

namespace DovrelCore {

// Writes a whole menu as plain text laid out for `width` columns, counted in user-perceived
// characters. Lines are joined by a line feed, with none after the last.
struct MenuRenderer {
    static constexpr int width = 46;

    QString language = QStringLiteral("en");

    QString render(const MenuState &state) const;

    bool operator==(const MenuRenderer &) const = default;
};

} // namespace DovrelCore
