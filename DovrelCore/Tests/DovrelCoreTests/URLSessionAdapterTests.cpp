/*
 * Checks the HTTP transport against a local server, so Qt's own request handling is part of what
 * gets tested. A test scripts the server's answer first, sends a POST through a fresh adapter, and
 * lets runTask turn the coroutine into an outcome holding a value or an error. A complete HTTP
 * answer must come back as a value whatever its status, while a missing, broken, late or oversized
 * one must become a TransportError. The server stays on the test's stack until the outcome is in.
 */
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/URLSessionAdapter.h"

#include "TestSupport/LocalHttpServer.h"
#include "TestSupport/TaskOutcome.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The space inside the X-Probe value lets a test see that a custom header arrives unsplit and
// unencoded.
HTTPRequest postTo(const QUrl &url, const QByteArray &body = "<OJP/>")
{
    return HTTPRequest{url, "POST", {{"Content-Type", "application/xml"}, {"X-Probe", "probe value"}}, body};
}

} // namespace

class URLSessionAdapterTests : public QObject {
    Q_OBJECT

private slots:
    void sendsTheRequestAsGiven()
    {
        TestSupport::LocalHttpServer server;
        server.answer(200, "<answer/>");
        URLSessionAdapter adapter(std::make_shared<QNetworkAccessManager>());
        // The ü takes two bytes in UTF-8, so these 17 characters travel as 18 bytes, and a body
        // length counted in characters would cut off the end.
        const QByteArray body = u"<OJP>Zürich</OJP>"_s.toUtf8();

        const auto outcome = TestSupport::runTask(adapter.send(postTo(server.url(), body)));

        // QVERIFY leaves the test when it fails, so outcome.value is only dereferenced once an
        // error has been ruled out.
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->statusCode, 200);
        QCOMPARE(outcome.value->body, QByteArray("<answer/>"));
        QCOMPARE(server.requests().size(), 1);
        const auto received = server.requests().first();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.path, QByteArray("/ojp20"));
        // The names were sent capitalised and are looked up in lower case, as header names ignore
        // case; the values must match exactly.
        QCOMPARE(received.headers.value("content-type"), QByteArray("application/xml"));
        QCOMPARE(received.headers.value("x-probe"), QByteArray("probe value"));
        QCOMPARE(received.body, body);
    }

    void givesEveryHttpAnswerWithItsStatus_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Content-Length is computed from the body, so "moved" is announced as 5 bytes. The extra
        // headers are pasted in directly before it, so each one must bring its own line ending.
        const auto answer = [](int status, const QByteArray &extraHeaders, const QByteArray &body) {
            return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + extraHeaders
                + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        };
        QTest::newRow("204 without body") << answer(204, "", "") << 204 << QByteArray();
        // Following the Location would lead to port 1 instead of this server, so getting 301 and
        // the original body back shows the redirect was left alone.
        QTest::newRow("301 not followed")
            << answer(301, "Location: http://127.0.0.1:1/moved\r\n", "moved") << 301 << QByteArray("moved");
        QTest::newRow("400") << answer(400, "", "bad request") << 400 << QByteArray("bad request");
        // The body of a challenge must still reach the caller, who gets it as a value like any
        // other answer.
        QTest::newRow("401 challenge") << answer(401, "WWW-Authenticate: Bearer\r\n", "{\"error\":1}") << 401 << QByteArray("{\"error\":1}");
        QTest::newRow("403") << answer(403, "", "denied") << 403 << QByteArray("denied");
        QTest::newRow("404") << answer(404, "", "") << 404 << QByteArray();
        QTest::newRow("407 from the server")
            << answer(407, "Proxy-Authenticate: Basic realm=\"x\"\r\n", "") << 407 << QByteArray();
        QTest::newRow("418") << answer(418, "", "teapot") << 418 << QByteArray("teapot");
        QTest::newRow("422") << answer(422, "", "") << 422 << QByteArray();
        QTest::newRow("429") << answer(429, "Retry-After: 60\r\n", "") << 429 << QByteArray();
        QTest::newRow("500") << answer(500, "", "failure") << 500 << QByteArray("failure");
        QTest::newRow("502") << answer(502, "", "") << 502 << QByteArray();
        QTest::newRow("503") << answer(503, "", "") << 503 << QByteArray();
        QTest::newRow("504") << answer(504, "", "") << 504 << QByteArray();
        // A 307 asks for the same method and body at the new address, so following it would mean
        // posting the request a second time.
        QTest::newRow("redirect not followed")
            << answer(307, "Location: http://127.0.0.1:1/elsewhere\r\n", "") << 307 << QByteArray();
    }

    void givesEveryHttpAnswerWithItsStatus()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestSupport::LocalHttpServer server;
        server.answerRaw(answer);
        URLSessionAdapter adapter(std::make_shared<QNetworkAccessManager>());

        const auto outcome = TestSupport::runTask(adapter.send(postTo(server.url())));

        // Qt flags statuses such as 404 or 500 as reply errors, yet here they must arrive as
        // ordinary values.
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->statusCode, status);
        QCOMPARE(outcome.value->body, body);
        // Exactly one request means that neither a 401 nor a 503 with its like led to a silent
        // repeat.
        QCOMPARE(server.requests().size(), 1);
    }

    // The expected case is a label, not a type: "network" and "timeout" both mean
    // TransportError::Network and differ in the message, while "tooLarge" means MalformedResponse.
    void failuresAreTransportErrors_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expectedCase");
        QTest::newRow("connection refused") << u"refused"_s << u"network"_s;
        QTest::newRow("server stalls") << u"stall"_s << u"timeout"_s;
        QTest::newRow("answer trickles past the deadline") << u"trickle"_s << u"timeout"_s;
        QTest::newRow("body cut off after the status") << u"cut"_s << u"network"_s;
        QTest::newRow("not an HTTP answer") << u"garbage"_s << u"network"_s;
        QTest::newRow("declared body over the limit") << u"large"_s << u"tooLarge"_s;
        QTest::newRow("endless body") << u"endless"_s << u"tooLarge"_s;
    }

    void failuresAreTransportErrors()
    {
        QFETCH(QString, situation);
        QFETCH(QString, expectedCase);
        TestSupport::LocalHttpServer server;
        QUrl url = server.url();
        // Only "refused" replaces the URL; the other situations keep the server's address and
        // change how it answers. The large body is one byte over the limit, and the cut one
        // announces 1000 bytes but delivers the five of "<OJP>".
        if (situation == u"refused"_s)
            url = TestSupport::refusingUrl();
        else if (situation == u"stall"_s)
            server.hold();
        else if (situation == u"garbage"_s)
            server.answerRaw("SSH-2.0-OpenSSH\r\n\r\n");
        else if (situation == u"large"_s)
            server.answer(200, QByteArray(URLSessionAdapter::defaultMaximumBodySize + 1, 'x'));
        else if (situation == u"endless"_s)
            server.streamEndlessly();
        else if (situation == u"trickle"_s)
            server.trickle(QByteArray(64 * 100, 'x'), 64, 100ms);
        else if (situation == u"cut"_s)
            server.answerRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n<OJP>");
        // The two times cover different stalls. A silent server runs into the 300 ms, but a
        // trickle with 100 ms gaps never does; its 6400 bytes in pieces of 64 would take about ten
        // seconds, so the 800 ms for the whole exchange must end it. The endless body has to reach
        // the size limit before that, or it would show up as a timeout.
        URLSessionAdapter adapter(std::make_shared<QNetworkAccessManager>(), 300ms,
                                  URLSessionAdapter::defaultMaximumBodySize, 800ms);

        const auto outcome = TestSupport::runTask(adapter.send(postTo(url)));

        const auto error = outcome.errorAs<TransportError>();
        QVERIFY(error);
        if (expectedCase == u"tooLarge"_s) {
            QVERIFY(error->is<TransportError::MalformedResponse>());
        } else {
            QVERIFY(error->is<TransportError::Network>());
            const QString message = std::get<TransportError::Network>(error->value()).message;
            QVERIFY(!message.isEmpty());
            // Compares two truths, so it works both ways: a timeout must carry this text, and
            // another network failure must not.
            QCOMPARE(message == u"The request timed out."_s, expectedCase == u"timeout"_s);
        }
    }

    void aRequestOutlivesTheAdapterThatSentIt()
    {
        TestSupport::LocalHttpServer server;
        server.answer(200, "<late/>");
        // The optional lets the task be created inside the inner scope and still exist after the
        // adapter is gone.
        std::optional<QCoro::Task<HTTPResponse>> pending;
        {
            // The test keeps no pointer to the network manager, so once the adapter is destroyed
            // the pending task itself must hold on to whatever it still needs.
            URLSessionAdapter adapter(std::make_shared<QNetworkAccessManager>());
            pending.emplace(adapter.send(postTo(server.url())));
        }
        const auto outcome = TestSupport::runTask(std::move(*pending));
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->body, QByteArray("<late/>"));
    }
};

// Runs with a QCoreApplication, which provides the event loop that networking needs without
// requiring a display.
QTEST_GUILESS_MAIN(URLSessionAdapterTests)
#include "URLSessionAdapterTests.moc"
