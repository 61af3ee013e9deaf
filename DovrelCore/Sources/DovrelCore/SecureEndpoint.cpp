/*
 * Decides by scheme and host alone, without resolving names: https passes for every host, http
 * only for localhost or a loopback address.
 */
#include "DovrelCore/SecureEndpoint.h"

#include <QHostAddress>

namespace DovrelCore::SecureEndpoint {

namespace {

bool isLoopbackHost(const QString &host)
{
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

} // namespace

bool isAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

} // namespace DovrelCore::SecureEndpoint
