#pragma once

#include <QString>

// How the program names itself to the desktop: the names and version Qt hands on, the desktop
// entry its windows belong to (the Wayland app id), the window icon (the icon theme's, else the
// one built in), and the texts of the autostart entry.
namespace Dovrel::ApplicationIdentity {

// The installed desktop entry without ".desktop"; also the application and icon name.
inline const QString desktopEntry = QStringLiteral("dovrel");
inline const QString iconName = QStringLiteral("dovrel");
// The desktop entry's Comment.
inline const QString comment = QStringLiteral("When to leave for your usual trips on Swiss public transport");

// Sets the application name, display name, version and desktop file name.
void apply(const QString &displayName);
// Sets the window icon once, before the first window shows: looking it up in the icon themes
// takes longer than the rest of the start-up.
void applyWindowIcon();

} // namespace Dovrel::ApplicationIdentity
