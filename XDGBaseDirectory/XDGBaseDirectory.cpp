/*
 * Takes the configuration folder from the environment, or else one under the home folder.
 */
#include "XDGBaseDirectory/XDGBaseDirectory.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace XDGBaseDirectory {

QString configHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Cleaning also drops a trailing slash: "/x/conf/" becomes "/x/conf".
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + u"/.config"_s;
}

} // namespace XDGBaseDirectory
