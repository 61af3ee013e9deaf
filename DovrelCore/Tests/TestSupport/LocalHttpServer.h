#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace TestSupport {

struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    // Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of the network code. It reads each request
// completely, records it, and then behaves as told; every answer closes the connection.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    LocalHttpServer();

    QUrl url() const;
    QList<ReceivedRequest> requests() const { return received; }

    // Answer with this status and body, with a Content-Length header.
    void answer(int statusCode, const QByteArray &body);
    // Answer with these bytes exactly as given.
    void answerRaw(const QByteArray &bytes);
    // Never answer and keep the connection open.
    void stall();
    // Answer 200 without a length and send data until the client goes away.
    void streamEndlessly();

private:
    enum class Behaviour { answer, stall, stream };

    void accept();
    void readFrom(class QTcpSocket *socket);
    void respond(QTcpSocket *socket);

    QTcpServer server;
    Behaviour behaviour = Behaviour::answer;
    QByteArray reply;
    QList<ReceivedRequest> received;
};

} // namespace TestSupport
