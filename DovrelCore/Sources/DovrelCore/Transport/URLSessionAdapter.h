#pragma once

#include "DovrelCore/Transport/HTTPSession.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace DovrelCore {

// The live HTTP session over one network access manager, which every request keeps alive
// until it ends. Failures are thrown as TransportError: a failed exchange, or a time-out
// after transferTimeout without any data moving, as `network`; a body larger than
// maximumBodySize as `malformedResponse`, cut off as soon as it grows past the limit.
// Redirects are not followed, so the request's headers never reach another address.
class URLSessionAdapter final : public HTTPSession {
public:
    static constexpr std::chrono::milliseconds defaultTransferTimeout{20'000};
    static constexpr qint64 defaultMaximumBodySize = 4 * 1024 * 1024;

    explicit URLSessionAdapter(std::shared_ptr<QNetworkAccessManager> manager,
                               std::chrono::milliseconds transferTimeout = defaultTransferTimeout,
                               qint64 maximumBodySize = defaultMaximumBodySize);

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override;

private:
    std::shared_ptr<QNetworkAccessManager> manager;
    std::chrono::milliseconds transferTimeout;
    qint64 maximumBodySize;
};

} // namespace DovrelCore
