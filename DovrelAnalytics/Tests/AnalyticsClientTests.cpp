/*
 * Runs the client against a local HTTP server and checks both what the server received and what
 * the client still holds. Sending depends on the event loop, so the tests wait with QTRY_COMPARE,
 * which keeps events running until the value matches or time runs out. A fixed clock makes the
 * posted times predictable. Tests about failure and overlap also count postFinished signals,
 * because a request reaching the server does not mean the client has handled its reply.
 */
#include "DovrelAnalytics/AnalyticsClient.h"

#include "PostedSignals.h"

#include <QSignalSpy>
#include <QTest>

using DovrelAnalytics::AnalyticsClient;
using Json = nlohmann::json;
using TestSupport::LocalHttpServer;

namespace {

const QString signalsPath = QStringLiteral("/signals");

std::unique_ptr<AnalyticsClient> startedClient(const QUrl &endpoint, bool isTestMode = false)
{
    // The 250 milliseconds are there to be lost: the posted time has whole seconds only,
    // 05:06:07Z.
    auto client = std::make_unique<AnalyticsClient>(
        std::make_unique<DovrelCore::FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 250), Qt::UTC)));
    client->setEndpoint(endpoint);
    client->start({QStringLiteral("app-1"), isTestMode});
    return client;
}

QStringList postedNames(const TestSupport::ReceivedRequest &request)
{
    QStringList names;
    for (const auto &entry : Json::parse(request.body.toStdString()))
        names.append(QString::fromStdString(entry.at("name").get<std::string>()));
    return names;
}

} // namespace

class AnalyticsClientTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postsSignalsAsJsonWithExactlyTheirFields_data()
    {
        QTest::addColumn<bool>("isTestMode");
        QTest::newRow("test mode") << true;
        QTest::newRow("live") << false;
    }

    void postsSignalsAsJsonWithExactlyTheirFields()
    {
        QFETCH(bool, isTestMode);
        LocalHttpServer server(signalsPath);
        auto client = startedClient(server.url(), isTestMode);

        client->signal(QStringLiteral("com.ashvarne.settings.changed"), {{QStringLiteral("setting"), QStringLiteral("language")}});
        client->signal(QStringLiteral("com.ashvarne.menu.opened"), {});
        // Both signals are queued before the event loop runs, so they travel in one request, and
        // the first one received holds them both.
        QTRY_COMPARE(postedSignals(server).size(), 2u);

        const TestSupport::ReceivedRequest request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/signals"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // The empty parameters are spelled Json::object() because a bare {} would become null.
        // This Json type sorts its keys, so the order in which they are written here does not
        // matter.
        const Json expected = {
            {{"appID", "app-1"},
             {"name", "com.ashvarne.settings.changed"},
             {"parameters", {{"setting", "language"}}},
             {"isTestMode", isTestMode},
             {"time", "2026-03-04T05:06:07Z"}},
            {{"appID", "app-1"},
             {"name", "com.ashvarne.menu.opened"},
             {"parameters", Json::object()},
             {"isTestMode", isTestMode},
             {"time", "2026-03-04T05:06:07Z"}},
        };
        QCOMPARE(QString::fromStdString(postedSignals(server).dump()), QString::fromStdString(expected.dump()));
        // The server has the request before the client has its reply, so the count may still be 2
        // at first.
        QTRY_COMPARE(client->waitingCount(), 0);
    }

    void startsOnceWithAnAppIdentifier()
    {
        LocalHttpServer server(signalsPath);
        AnalyticsClient client;
        client.setEndpoint(server.url());

        // A refused start leaves the client unstarted, so the signal that follows is ignored, not
        // kept for later.
        QVERIFY(!client.start({QString(), true}));
        client.signal(QStringLiteral("com.ashvarne.app.launched"), {});
        QCOMPARE(client.waitingCount(), 0);

        QVERIFY(client.start({QStringLiteral("app-1"), true}));
        QVERIFY(!client.start({QStringLiteral("app-2"), false}));
        // The second start must change neither the identifier nor the test mode.
        QCOMPARE(client.configuration(), AnalyticsClient::Configuration({QStringLiteral("app-1"), true}));
    }

    void acceptsOnlySafeEndpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://analytics.example.org/v1/signals" << true;
        QTest::newRow("http to IPv4 loopback") << "http://127.0.0.1:8080/signals" << true;
        QTest::newRow("http to IPv6 loopback") << "http://[::1]:8080/signals" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080/signals" << true;
        QTest::newRow("http to a remote host") << "http://analytics.example.org/v1/signals" << false;
        QTest::newRow("http to a private address") << "http://10.0.0.1/signals" << false;
        // The host only begins like the loopback address and is really a remote name, so a prefix
        // comparison would wrongly accept it.
        QTest::newRow("http to a name starting like loopback") << "http://127.0.0.1.example.org/" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/signals" << false;
        QTest::newRow("file") << "file:///tmp/signals" << false;
        QTest::newRow("https without host") << "https:///signals" << false;
        QTest::newRow("empty") << "" << false;
    }

    void acceptsOnlySafeEndpoints()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, allowed);
        // A known endpoint is set first, so that a refusal can be seen to keep it. Nothing is
        // posted, as the client is never started.
        const QUrl previous(QStringLiteral("http://127.0.0.1:9/previous"));
        AnalyticsClient client;
        QVERIFY(client.setEndpoint(previous));

        QCOMPARE(client.setEndpoint(QUrl(endpoint)), allowed);
        QCOMPARE(client.endpoint(), allowed ? QUrl(endpoint) : previous);
    }

    void defaultEndpointIsHttps()
    {
        QCOMPARE(AnalyticsClient::defaultEndpoint().scheme(), QStringLiteral("https"));
        // The constructor takes the default only if it passes isAllowedEndpoint(); otherwise the
        // endpoint would be empty and this would fail.
        QCOMPARE(AnalyticsClient().endpoint(), AnalyticsClient::defaultEndpoint());
    }

    void failingEndpointKeepsNewestSignalsUntilItRecovers_data()
    {
        QTest::addColumn<int>("failingStatus");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
        QTest::newRow("redirect is not followed") << 307;
        // Here 0 means that no HTTP answer comes at all: the client is pointed at a port that
        // refuses connections.
        QTest::newRow("connection refused") << 0;
    }

    void failingEndpointKeepsNewestSignalsUntilItRecovers()
    {
        QFETCH(int, failingStatus);
        LocalHttpServer server(signalsPath);
        const QUrl closedPort = TestSupport::refusingUrl(signalsPath);
        QVERIFY(closedPort.port() > 0);
        auto client = startedClient(failingStatus == 0 ? closedPort : server.url());
        // The Location header matters for the 307 row. It leads back to this server, so a followed
        // redirect would show up as a second request in the count below.
        server.answer(failingStatus, {}, {{"Location", server.url().toEncoded()}});
        QSignalSpy finished(client.get(), &AnalyticsClient::postFinished);

        // The loop queues 105 signals before any can be posted. The limit of 100 drops s1 to s5,
        // so the first request carries s6 to s105.
        for (int i = 1; i <= AnalyticsClient::waitingLimit + 5; ++i)
            client->signal(QStringLiteral("s%1").arg(i), {});
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // The failed batch of 100 went back into the queue whole, since nothing new had arrived.
        QCOMPARE(client->waitingCount(), AnalyticsClient::waitingLimit);
        QCOMPARE(server.requests().size(), failingStatus == 0 ? 0 : 1);

        server.answer(200);
        client->setEndpoint(server.url());
        server.clearRequests();
        // A failure starts no retry by itself, so this signal is what triggers the second request.
        // It also makes the queue 101 long, which drops s6.
        client->signal(QStringLiteral("late"), {});
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.at(1).at(0).toBool(), true);

        QStringList expected;
        // Starts at 7 because s1 to s5 fell out in the first burst and s6 when the late signal
        // came. That leaves 99 old names and the late one, 100 in all and in order.
        for (int i = 7; i <= AnalyticsClient::waitingLimit + 5; ++i)
            expected.append(QStringLiteral("s%1").arg(i));
        expected.append(QStringLiteral("late"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(postedNames(server.requests().first()), expected);
        QCOMPARE(client->waitingCount(), 0);
    }

    void signalsDuringARequestFollowInTheNext()
    {
        LocalHttpServer server(signalsPath);
        // Holding back the answer keeps the first request open while the second signal arrives.
        server.hold();
        auto client = startedClient(server.url());
        QSignalSpy finished(client.get(), &AnalyticsClient::postFinished);

        client->signal(QStringLiteral("first"), {});
        QTRY_COMPARE(server.requests().size(), 1);
        client->signal(QStringLiteral("second"), {});
        // Gives a flush timer started by mistake the chance to fire, so the unchanged count shows
        // that the second signal is really waiting.
        QCoreApplication::processEvents();
        QCOMPARE(server.requests().size(), 1);
        server.answer(200);
        // No further signal is sent: the success of the first request alone must start the second.
        QTRY_COMPARE(finished.size(), 2);

        QCOMPARE(postedNames(server.requests().at(0)), QStringList{QStringLiteral("first")});
        QCOMPARE(postedNames(server.requests().at(1)), QStringList{QStringLiteral("second")});
    }

    void serverCookiesAreNotSentBack()
    {
        LocalHttpServer server(signalsPath);
        server.answer(200, {}, {{"Set-Cookie", "visitor=42; Path=/"}});
        auto client = startedClient(server.url());

        client->signal(QStringLiteral("first"), {});
        QTRY_COMPARE(server.requests().size(), 1);
        // By now the first signal has left the queue, so this one needs a second request, which
        // would carry the cookie if it had been stored.
        client->signal(QStringLiteral("second"), {});
        QTRY_COMPARE(server.requests().size(), 2);

        QVERIFY(!server.requests().at(1).headers.contains("cookie"));
    }

    void destroyingWithARequestInFlightIsSafe()
    {
        LocalHttpServer server(signalsPath);
        server.hold();
        auto client = startedClient(server.url());

        client->signal(QStringLiteral("first"), {});
        QTRY_COMPARE(server.requests().size(), 1);
        // Destroys the client while its reply is pending. Running events afterwards delivers
        // whatever is still queued, so a callback into the destroyed client would surface here.
        client.reset();
        QCoreApplication::processEvents();
    }
};

// Supplies a QCoreApplication, which timers and network access need, without requiring a display.
QTEST_GUILESS_MAIN(AnalyticsClientTests)
#include "AnalyticsClientTests.moc"
