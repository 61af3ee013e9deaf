#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <utility>

namespace DovrelCore {

struct HTTPRequest {
    QUrl url;
    QByteArray method;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool operator==(const HTTPRequest &) const = default;
};

struct HTTPResponse {
    QByteArray body;
    // The HTTP status code; 0 when the answer was not an HTTP answer.
    int statusCode = 0;

    bool operator==(const HTTPResponse &) const = default;
};

// The HTTP transport under the timetable client. An answer with any status is a response;
// only a failed exchange (no connection, time-out, cancellation) throws.
class HTTPSession {
public:
    virtual ~HTTPSession() = default;
    virtual QCoro::Task<HTTPResponse> send(HTTPRequest request) = 0;
};

} // namespace DovrelCore
