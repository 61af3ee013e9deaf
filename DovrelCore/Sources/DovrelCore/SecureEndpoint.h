#pragma once

#include <QUrl>

namespace DovrelCore::SecureEndpoint {

// Whether secrets (an API key, usage data) may be sent to the address: only TLS may carry them,
// and plain HTTP only to this machine, where local test servers listen.
bool isAllowed(const QUrl &url);

} // namespace DovrelCore::SecureEndpoint
