/*
 * Sends an address to the installed handler if there is one, otherwise to the settings program or
 * the desktop's default opener.
 */
#include "Dovrel/LinkOpener.h"

#include <QDesktopServices>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace Dovrel {

LinkOpener::Handler &LinkOpener::handler()
{
    static Handler current;
    return current;
}

QUrl LinkOpener::locationSettingsURL()
{
    static const QUrl url(u"x-desktop-settings:location"_s);
    return url;
}

void LinkOpener::open(const QUrl &url)
{
    // The handler comes first, so while one is set neither a browser nor the settings program
    // starts.
    if (handler())
        handler()(url);
    else if (url == locationSettingsURL())
        QProcess::startDetached(u"gnome-control-center"_s, {u"location"_s});
    else
        QDesktopServices::openUrl(url);
}

void LinkOpener::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}

} // namespace Dovrel
