/*
 * Listens on a loopback port and gathers each socket's bytes in buffers until a whole request is
 * there. The request is then parsed, appended to requests, and either answered at once or parked
 * in held while the status is 0. Calling answer() sets the reply for later requests and releases
 * the parked ones. The work runs in Qt signal handlers, so requests arrive only while the thread's
 * event loop runs.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

// An HTTP server on 127.0.0.1 that records every request and answers each with the status set.
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer()
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { acceptConnections(); });
        // Port 0 lets the system pick a free port, which url() then reads back.
        server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/signals").arg(server.serverPort())); }

    // A status of 0 holds every request unanswered until a later status answers them.
    void answer(int status, const QByteArray &extraHeaders = {})
    {
        answerStatus = status;
        answerHeaders = extraHeaders;
        // Emptying held before the loop keeps a socket's disconnected handler, which edits held,
        // from changing the list being walked.
        if (status != 0)
            for (QTcpSocket *socket : std::exchange(held, {}))
                respond(socket);
    }

    // The signals posted so far, all requests' arrays joined in order.
    nlohmann::json postedSignals() const
    {
        // Bodies [a, b] and [c] give [a, b, c]. A body that is not JSON, even an empty one, makes
        // parse() throw.
        nlohmann::json all = nlohmann::json::array();
        for (const Request &request : requests)
            for (const auto &entry : nlohmann::json::parse(request.body.toStdString()))
                all.push_back(entry);
        return all;
    }

    QList<Request> requests;

private:
    void acceptConnections()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                buffers.remove(socket);
                held.removeAll(socket);
                // Deletion waits for the event loop because the socket is still emitting this
                // signal.
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket *socket)
    {
        // A request may come in several pieces; an incomplete one stays here until the next
        // readyRead.
        QByteArray &buffer = buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request = parseHead(buffer.left(headerEnd));
        // Without a Content-Length header the value is empty and converts to 0, so the request
        // ends with its head.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // The 4 is the blank-line separator: a head of 100 bytes with a length of 20 needs 124
        // bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.clear();
        requests.append(request);
        if (answerStatus == 0)
            held.append(socket);
        else
            respond(socket);
    }

    void respond(QTcpSocket *socket)
    {
        // The blank line follows answerHeaders directly, so each extra header must bring its own
        // "\r\n".
        socket->write("HTTP/1.1 " + QByteArray::number(answerStatus) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n"
                      + answerHeaders + "\r\n");
        // Closes only after the bytes written above have been sent.
        socket->disconnectFromHost();
    }

    static Request parseHead(const QByteArray &head)
    {
        // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes below.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        Request request{requestLine.value(0), requestLine.value(1), {}, {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        return request;
    }

    // Declared before the server: sockets it deletes on destruction may still report their end.
    QHash<QTcpSocket *, QByteArray> buffers;
    QList<QTcpSocket *> held;
    QTcpServer server;
    int answerStatus = 200;
    QByteArray answerHeaders;
};
