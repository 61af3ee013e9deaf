#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>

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
    // url() points at this path; the server answers whatever path is asked.
    explicit LocalHttpServer(const QString &path = QStringLiteral("/ojp20"));

    QUrl url() const;
    QList<ReceivedRequest> requests() const { return received; }
    void clearRequests() { received.clear(); }

    // Answer with this status and body, with a Content-Length header and any extra headers given.
    void answer(int statusCode, const QByteArray &body = {}, const QMap<QByteArray, QByteArray> &extraHeaders = {});
    // Answer with these bytes exactly as given.
    void answerRaw(const QByteArray &bytes);
    // Keep every request unanswered and its connection open until a later answer releases it.
    void hold();
    // Answer 200 without a length and send data until the client goes away.
    void streamEndlessly();
    // Answer 200 with the body's length, then send the body a few bytes at a time, one piece
    // per interval: data keeps moving, yet the answer takes as long as the server likes.
    void trickle(const QByteArray &body, qsizetype pieceSize, std::chrono::milliseconds interval);

signals:
    // A request was read whole and recorded; it is the last of requests().
    void requestReceived();

private:
    enum class Behaviour { answer, hold, stream, trickle };

    void behave(Behaviour next);
    void accept();
    void readFrom(class QTcpSocket *socket);
    void respond(QTcpSocket *socket);
    void startTrickle(QTcpSocket *socket);

    QTcpServer server;
    QString path;
    Behaviour behaviour = Behaviour::answer;
    QByteArray reply;
    qsizetype tricklePiece = 0;
    std::chrono::milliseconds trickleInterval{0};
    QList<ReceivedRequest> received;
    QList<QTcpSocket *> held;
};

// An address on this machine where nothing listens, so that connecting is refused.
QUrl refusingUrl(const QString &path = QStringLiteral("/ojp20"));

} // namespace TestSupport
