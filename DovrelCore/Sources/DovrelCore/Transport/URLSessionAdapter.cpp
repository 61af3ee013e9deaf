#include "DovrelCore/Transport/URLSessionAdapter.h"

#include "DovrelCore/Transport/TransportError.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace DovrelCore {

namespace {

struct LaterDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

struct Limits {
    std::chrono::milliseconds transferTimeout;
    std::chrono::milliseconds totalTimeout;
    qint64 maximumBodySize;
};

// Collects the body while it arrives and stops the reply when it stalls, runs too long or grows
// too large. A time-out and an abort both end the reply with OperationCanceledError, hence the
// flags. The abort is queued: it finishes the reply, which resumes the awaiting coroutine, and
// that must not happen inside one of these slots.
class ReplyReader {
public:
    ReplyReader(QNetworkReply &reply, const Limits &limits)
        : reply(reply)
        , maximumBodySize(limits.maximumBodySize)
    {
        inactivity.setSingleShot(true);
        inactivity.setInterval(limits.transferTimeout);
        QObject::connect(&inactivity, &QTimer::timeout, &inactivity, [this] { stop(timedOut); });
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &deadline, [this] { stop(timedOut); });
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &inactivity, [this] { checkDeclaredLength(); });
        QObject::connect(&reply, &QNetworkReply::readyRead, &inactivity, [this] { readAvailable(); });
        QObject::connect(&reply, &QNetworkReply::uploadProgress, &inactivity, [this] { inactivity.start(); });
        QObject::connect(&reply, &QNetworkReply::downloadProgress, &inactivity, [this] { inactivity.start(); });
        inactivity.start();
        deadline.start(limits.totalTimeout);
    }

    void readAvailable()
    {
        if (stopped)
            return;
        body.append(reply.read(maximumBodySize + 1 - body.size()));
        if (body.size() > maximumBodySize)
            stop(tooLarge);
    }

    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;

private:
    void checkDeclaredLength()
    {
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBodySize)
            stop(tooLarge);
    }

    void stop(bool &reason)
    {
        if (stopped)
            return;
        stopped = true;
        reason = true;
        inactivity.stop();
        deadline.stop();
        QTimer::singleShot(0, &reply, &QNetworkReply::abort);
    }

    QNetworkReply &reply;
    qint64 maximumBodySize;
    bool stopped = false;
    QTimer inactivity;
    QTimer deadline;
};

QNetworkRequest networkRequestFor(const HTTPRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return networkRequest;
}

// An answer whose connection broke before its end is a failed exchange, status or not.
bool brokeOff(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError;
}

// A free coroutine, so that the manager and the limits live in its frame rather than in an
// adapter that may be gone before the answer arrives. Qt reports some statuses (400, 407, 418)
// with error codes outside its "HTTP error" ranges, so whether an HTTP answer came is read from
// the status itself.
QCoro::Task<HTTPResponse> exchange(std::shared_ptr<QNetworkAccessManager> manager, HTTPRequest request,
                                   Limits limits)
{
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        manager->sendCustomRequest(networkRequestFor(request), request.method, request.body));
    ReplyReader reader(*reply, limits);
    co_await reply.get();
    reader.readAvailable();

    if (reader.tooLarge)
        throw TransportError::malformedResponse(
            QStringLiteral("the response is larger than %1 bytes").arg(limits.maximumBodySize));
    if (reader.timedOut)
        throw TransportError::network(QStringLiteral("The request timed out."));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !brokeOff(reply->error()))
        co_return HTTPResponse{reader.body, status.toInt()};
    if (reply->error() != QNetworkReply::NoError)
        throw TransportError::network(reply->errorString());
    co_return HTTPResponse{reader.body, 0};
}

} // namespace

URLSessionAdapter::URLSessionAdapter(std::shared_ptr<QNetworkAccessManager> manager,
                                     std::chrono::milliseconds transferTimeout, qint64 maximumBodySize,
                                     std::chrono::milliseconds totalTimeout)
    : manager(std::move(manager))
    , inactivityLimit(transferTimeout)
    , maximumBodySize(maximumBodySize)
    , exchangeLimit(totalTimeout)
{
}

QCoro::Task<HTTPResponse> URLSessionAdapter::send(HTTPRequest request)
{
    return exchange(manager, std::move(request), Limits{inactivityLimit, exchangeLimit, maximumBodySize});
}

} // namespace DovrelCore
