#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace Dovrel {

// The desktop's own settings page for location, as the program that shows it and its arguments.
// Only GNOME's Settings is known to have one.
struct LocationSettingsPage {
    QString program;
    QStringList arguments;

    // The page of the desktop the environment names, when that desktop has one and its settings
    // program is installed.
    static std::optional<LocationSettingsPage> find(
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    bool open() const;

    bool operator==(const LocationSettingsPage &) const = default;
};

} // namespace Dovrel
