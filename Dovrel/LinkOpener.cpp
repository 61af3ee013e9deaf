#include "Dovrel/LinkOpener.h"

#include <QDesktopServices>

namespace Dovrel {

LinkOpener::Handler &LinkOpener::handler()
{
    static Handler current;
    return current;
}

void LinkOpener::open(const QUrl &url)
{
    if (handler())
        handler()(url);
    else
        QDesktopServices::openUrl(url);
}

void LinkOpener::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}

} // namespace Dovrel
