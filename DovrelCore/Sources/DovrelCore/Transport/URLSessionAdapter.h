#pragma once

#include "DovrelCore/Transport/HTTPSession.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace DovrelCore {

// The live HTTP session over one network access manager, which every request keeps alive
// until it ends. Every answer that carries an HTTP status is a response, whatever the status.
// Failures are thrown as TransportError: a failed exchange, a time-out after transferTimeout
// without any data moving, or an exchange still running at totalTimeout (an answer that
// trickles in), as `network`; a body larger than maximumBodySize as `malformedResponse`, cut
// off as soon as it grows past the limit. Redirects are not followed, so the request's headers
// never reach another address.
class URLSessionAdapter final : public HTTPSession {
public:
    static constexpr std::chrono::milliseconds defaultTransferTimeout{20'000};
    static constexpr std::chrono::milliseconds defaultTotalTimeout{60'000};
    static constexpr qint64 defaultMaximumBodySize = 4 * 1024 * 1024;

    explicit URLSessionAdapter(std::shared_ptr<QNetworkAccessManager> manager,
                               std::chrono::milliseconds transferTimeout = defaultTransferTimeout,
                               qint64 maximumBodySize = defaultMaximumBodySize,
                               std::chrono::milliseconds totalTimeout = defaultTotalTimeout);

    std::chrono::milliseconds transferTimeout() const { return inactivityLimit; }
    std::chrono::milliseconds totalTimeout() const { return exchangeLimit; }

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override;

private:
    std::shared_ptr<QNetworkAccessManager> manager;
    std::chrono::milliseconds inactivityLimit;
    qint64 maximumBodySize;
    std::chrono::milliseconds exchangeLimit;
};

} // namespace DovrelCore
