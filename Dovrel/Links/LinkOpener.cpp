/*
 * Sends an address to the installed handler if there is one, otherwise to the location settings
 * page or the browser.
 */
#include "Dovrel/Links/LinkOpener.h"

#include "Dovrel/Location/LocationSettingsPage.h"

#include <QDesktopServices>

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
    // With no handler, the settings address never reaches the browser; where find() gives no page,
    // nothing opens.
    if (handler())
        handler()(url);
    else if (url != locationSettingsURL())
        QDesktopServices::openUrl(url);
    else if (const auto page = LocationSettingsPage::find())
        page->open();
}

void LinkOpener::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}

} // namespace Dovrel
