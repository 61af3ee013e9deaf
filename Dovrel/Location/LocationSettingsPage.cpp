/*
 * Finds out from the environment whether GNOME's settings program can show the location page, and
 * starts it.
 */
#include "Dovrel/Location/LocationSettingsPage.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace Dovrel {

std::optional<LocationSettingsPage> LocationSettingsPage::find(const QProcessEnvironment &environment)
{
    // The variable can hold several names: "ubuntu:GNOME" splits into two entries and the second
    // matches.
    const QStringList desktops = environment.value(u"XDG_CURRENT_DESKTOP"_s).split(u':', Qt::SkipEmptyParts);
    if (!desktops.contains(u"GNOME"_s, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringList folders = environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts);
    // Given an empty folder list, findExecutable() would search the process's own PATH instead of
    // the given environment's.
    if (folders.isEmpty())
        return std::nullopt;
    const QString program = QStandardPaths::findExecutable(u"gnome-control-center"_s, folders);
    if (program.isEmpty())
        return std::nullopt;
    return LocationSettingsPage {program, {u"location"_s}};
}

bool LocationSettingsPage::open() const
{
    return QProcess::startDetached(program, arguments);
}

} // namespace Dovrel
