/*
 * Passes the program's names, version and window icon to Qt's application objects.
 */
#include "Dovrel/App/ApplicationIdentity.h"

#include "DovrelCore/Dovrel.h"

#include <QGuiApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace Dovrel::ApplicationIdentity {

void apply(const QString &displayName)
{
    QCoreApplication::setApplicationName(desktopEntry);
    QCoreApplication::setApplicationVersion(DovrelCore::Dovrel::version);
    QGuiApplication::setApplicationDisplayName(displayName);
    QGuiApplication::setDesktopFileName(desktopEntry);
}

void applyWindowIcon()
{
    // An icon already set is kept, so the theme lookup is not repeated for each window that opens.
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(QIcon::fromTheme(iconName, QIcon(u":/dovrel/dovrel.svg"_s)));
}

} // namespace Dovrel::ApplicationIdentity
