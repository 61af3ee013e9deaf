/*
 * Accepts connections on a loopback port, gathers each socket's bytes until a whole request is
 * there, records it and hands the socket to respond(), which acts by the current behaviour. The
 * public setters end in behave(), which also releases sockets that were held. A setter therefore
 * stores the reply and the trickle values before it calls behave(), as released sockets are
 * answered at once. What has been read from a socket, and whether it was answered, is kept in
 * dynamic properties of that socket.
 */
#include "TestSupport/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <utility>

namespace TestSupport {

namespace {

const QByteArray headerEnd = QByteArrayLiteral("\r\n\r\n");

// Gives nothing until the blank line after the headers and Content-Length bytes of body are there,
// so the caller can try again with more data. "POST /ojp20 HTTP/1.1" gives the method "POST" and
// the path "/ojp20". Without a Content-Length the body is empty.
std::optional<ReceivedRequest> completeRequest(const QByteArray &data)
{
    const qsizetype end = data.indexOf(headerEnd);
    if (end < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off
    // below.
    const QList<QByteArray> lines = data.first(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    ReceivedRequest request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line without a colon, or with nothing before it, is passed over. When a header is
        // repeated, the last value stays.
        if (colon > 0)
            request.headers.insert(lines[i].first(colon).trimmed().toLower(), lines[i].sliced(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value(QByteArrayLiteral("content-length"), "0").toLongLong();
    const QByteArray rest = data.sliced(end + headerEnd.size());
    if (rest.size() < length)
        return std::nullopt;
    request.body = rest.first(length);
    return request;
}

} // namespace

QUrl refusingUrl(const QString &path)
{
    // Listening without a port number lets the system pick a free one; once the server is closed,
    // that port has no listener.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(port), path));
}

LocalHttpServer::LocalHttpServer(const QString &path)
    : path(path)
{
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    answer(200, QByteArray());
}

QUrl LocalHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(server.serverPort()), path));
}

void LocalHttpServer::answer(int statusCode, const QByteArray &body, const QMap<QByteArray, QByteArray> &extraHeaders)
{
    QByteArray headers;
    for (auto header = extraHeaders.cbegin(); header != extraHeaders.cend(); ++header)
        headers += header.key() + ": " + header.value() + "\r\n";
    answerRaw("HTTP/1.1 " + QByteArray::number(statusCode) + " Status\r\n"
              "Content-Type: application/xml\r\n"
              "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
              + headers + "Connection: close\r\n\r\n" + body);
}

void LocalHttpServer::answerRaw(const QByteArray &bytes)
{
    reply = bytes;
    behave(Behaviour::answer);
}

void LocalHttpServer::hold()
{
    behave(Behaviour::hold);
}

void LocalHttpServer::streamEndlessly()
{
    behave(Behaviour::stream);
}

void LocalHttpServer::trickle(const QByteArray &body, qsizetype pieceSize, std::chrono::milliseconds interval)
{
    reply = body;
    tricklePiece = pieceSize;
    trickleInterval = interval;
    behave(Behaviour::trickle);
}

void LocalHttpServer::behave(Behaviour next)
{
    behaviour = next;
    // The list is emptied before the loop, so a socket that disconnects meanwhile is removed from
    // the new list and not from the one being walked.
    if (behaviour != Behaviour::hold)
        for (QTcpSocket *socket : std::exchange(held, {}))
            respond(socket);
}

void LocalHttpServer::accept()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The pointer must leave the held list before the socket is deleted, or a later
            // behave() would respond to a dead socket.
            held.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::readFrom(QTcpSocket *socket)
{
    // A request may arrive in several pieces, so the new bytes are joined to the earlier ones and
    // the whole is parsed again.
    QByteArray data = socket->property("data").toByteArray() + socket->readAll();
    socket->setProperty("data", data);
    const std::optional<ReceivedRequest> request = completeRequest(data);
    // Once a connection has had its request, further bytes on it are neither recorded nor
    // answered.
    if (!request || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    received.append(*request);
    // The signal comes before the response, so a directly connected slot can still choose the
    // behaviour for this very request.
    emit requestReceived();
    respond(socket);
}

void LocalHttpServer::respond(QTcpSocket *socket)
{
    switch (behaviour) {
    case Behaviour::hold:
        held.append(socket);
        return;
    case Behaviour::answer:
        socket->write(reply);
        // The socket closes only after the bytes just written have been sent.
        socket->disconnectFromHost();
        return;
    case Behaviour::stream: {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        // A new chunk is queued only when less than one chunk is pending, so the buffer stays
        // under 128 KiB however slowly the client reads.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
        socket->write(chunk);
        return;
    }
    case Behaviour::trickle:
        startTrickle(socket);
        return;
    }
}

void LocalHttpServer::startTrickle(QTcpSocket *socket)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: "
                  + QByteArray::number(reply.size()) + "\r\nConnection: close\r\n\r\n");
    auto *timer = new QTimer(socket);
    // Each connection trickles its own copy of the reply, so a later setter does not change an
    // answer under way. A body of 10 bytes in pieces of 4 goes out as 4, 4 and 2, the first after
    // one interval, and the connection closes with the last. The piece size must be above 0, or
    // the rest would never shrink.
    connect(timer, &QTimer::timeout, socket, [socket, timer, rest = reply, piece = tricklePiece]() mutable {
        socket->write(rest.first(std::min(piece, rest.size())));
        rest.remove(0, piece);
        if (rest.isEmpty()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(trickleInterval);
}

} // namespace TestSupport
