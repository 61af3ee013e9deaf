#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace DovrelCore {

// What the menu-bar item shows: a text, or a system symbol when there is nothing to tell.
struct MenuBarDisplay {
    struct Text {
        QString text;
        bool operator==(const Text &) const = default;
    };
    struct Icon {
        QString symbolName;
        bool operator==(const Icon &) const = default;
    };

    std::variant<Text, Icon> value;

    // The carried text, or the symbol name in square brackets for an icon.
    QString text() const;
    // The symbol name for an icon; absent for a text.
    std::optional<QString> symbolName() const;

    bool operator==(const MenuBarDisplay &) const = default;
};

} // namespace DovrelCore
