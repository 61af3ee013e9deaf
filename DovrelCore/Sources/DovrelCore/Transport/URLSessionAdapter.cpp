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

// Status errors still carry a complete HTTP answer; every other error means the exchange failed.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Collects the body while it arrives and stops the reply when it stalls or grows too large.
// A time-out and an abort both end the reply with OperationCanceledError, hence the flags.
// The abort is queued: it finishes the reply, which resumes the awaiting coroutine, and that
// must not happen inside one of these slots.
class ReplyReader {
public:
    ReplyReader(QNetworkReply &reply, std::chrono::milliseconds transferTimeout, qint64 maximumBodySize)
        : reply(reply)
        , maximumBodySize(maximumBodySize)
    {
        inactivity.setSingleShot(true);
        inactivity.setInterval(transferTimeout);
        QObject::connect(&inactivity, &QTimer::timeout, &inactivity, [this] { stop(timedOut); });
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &inactivity, [this] { checkDeclaredLength(); });
        QObject::connect(&reply, &QNetworkReply::readyRead, &inactivity, [this] { readAvailable(); });
        QObject::connect(&reply, &QNetworkReply::uploadProgress, &inactivity, [this] { inactivity.start(); });
        QObject::connect(&reply, &QNetworkReply::downloadProgress, &inactivity, [this] { inactivity.start(); });
        inactivity.start();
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
        QTimer::singleShot(0, &reply, &QNetworkReply::abort);
    }

    QNetworkReply &reply;
    qint64 maximumBodySize;
    bool stopped = false;
    QTimer inactivity;
};

QNetworkRequest networkRequestFor(const HTTPRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return networkRequest;
}

// A free coroutine, so that the manager and the limits live in its frame rather than in an
// adapter that may be gone before the answer arrives.
QCoro::Task<HTTPResponse> exchange(std::shared_ptr<QNetworkAccessManager> manager, HTTPRequest request,
                                   std::chrono::milliseconds transferTimeout, qint64 maximumBodySize)
{
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        manager->sendCustomRequest(networkRequestFor(request), request.method, request.body));
    ReplyReader reader(*reply, transferTimeout, maximumBodySize);
    co_await reply.get();
    reader.readAvailable();

    if (reader.tooLarge)
        throw TransportError::malformedResponse(
            QStringLiteral("the response is larger than %1 bytes").arg(maximumBodySize));
    if (reader.timedOut)
        throw TransportError::network(QStringLiteral("The request timed out."));
    if (reply->error() != QNetworkReply::NoError && !isHttpStatusError(reply->error()))
        throw TransportError::network(reply->errorString());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    co_return HTTPResponse{reader.body, status.isValid() ? status.toInt() : 0};
}

} // namespace

URLSessionAdapter::URLSessionAdapter(std::shared_ptr<QNetworkAccessManager> manager,
                                     std::chrono::milliseconds transferTimeout, qint64 maximumBodySize)
    : manager(std::move(manager))
    , transferTimeout(transferTimeout)
    , maximumBodySize(maximumBodySize)
{
}

QCoro::Task<HTTPResponse> URLSessionAdapter::send(HTTPRequest request)
{
    return exchange(manager, std::move(request), transferTimeout, maximumBodySize);
}

} // namespace DovrelCore
