/*
 * These tests run OJPClient from the call to the finished value: they check the XML it sends and
 * what it makes of the answer. Most use LiveClient, which sends real HTTP through
 * URLSessionAdapter to a small server in the test process that is told beforehand what to answer.
 * Where no connection should be opened, RecordingSession takes the place of the adapter and keeps
 * the requests. Calls return coroutine tasks, and runTask turns each into an outcome holding a
 * value or an error. Requests are compared as whole texts, with the time of sending read from the
 * request itself.
 */
#include "DovrelCore/Transport/OJPClient.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/URLSessionAdapter.h"

#include "TestSupport/LocalHttpServer.h"
#include "TestSupport/TaskOutcome.h"
#include "TestSupport/TextDiff.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace DovrelCore;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Besides filling the configuration, this is the text searched for in error descriptions, where it
// must not appear.
const QString apiKey = u"test-key-5f2a"_s;

QByteArray placeResult(const QString &id, const QString &probability)
{
    // The id also serves as the name of the stop. It is inserted as it is, so it must not contain
    // characters that need escaping in XML.
    QString result = u"<PlaceResult><Place><StopPlace><StopPlaceRef>%1</StopPlaceRef>"
                     "<StopPlaceName><Text>%1</Text></StopPlaceName></StopPlace></Place>"_s.arg(id);
    // An empty probability leaves the element out altogether, which is a different answer from a
    // probability of zero.
    if (!probability.isEmpty())
        result += u"<Probability>%1</Probability>"_s.arg(probability);
    return (result + u"</PlaceResult>"_s).toUtf8();
}

QByteArray locationResponse(const QByteArray &results)
{
    // Empty results still give a complete document, the answer of a search that found nothing.
    return "<OJP xmlns=\"http://www.vdv.de/ojp\" xmlns:siri=\"http://www.siri.org.uk/siri\"><OJPResponse>"
           "<siri:ServiceDelivery><OJPLocationInformationDelivery>" + results
        + "</OJPLocationInformationDelivery></siri:ServiceDelivery></OJPResponse></OJP>";
}

QByteArray tripResponse(int tripCount)
{
    QByteArray trips;
    // Counts down, so the answer has its trips in reverse: with 6 it begins with T6 at 12:16 and
    // ends with T1 at 12:11. A client that kept this order would return T6 first. The minute stays
    // valid up to 49 trips.
    for (int i = tripCount; i > 0; --i) {
        const QByteArray minute = QByteArray::number(10 + i);
        trips += "<TripResult><Trip><Id>T" + QByteArray::number(i) + "</Id>"
                 "<StartTime>2026-08-09T12:" + minute + ":00Z</StartTime>"
                 "<EndTime>2026-08-09T13:" + minute + ":00Z</EndTime>"
                 "<Leg><TransferLeg/></Leg></Trip></TripResult>";
    }
    return "<OJP xmlns=\"http://www.vdv.de/ojp\" xmlns:siri=\"http://www.siri.org.uk/siri\"><OJPResponse>"
           "<siri:ServiceDelivery><OJPTripDelivery>" + trips
        + "</OJPTripDelivery></siri:ServiceDelivery></OJPResponse></OJP>";
}

AppConfig configFor(const QUrl &endpoint)
{
    return AppConfig{endpoint, apiKey, std::nullopt};
}

// Puts the client together with the real network adapter. The adapter and the network manager are
// held by shared pointers, so this struct has to keep nothing but the client. The timeout is a
// parameter so that a test with a silent server need not wait for the default.
struct LiveClient {
    explicit LiveClient(const QUrl &endpoint, const QString &language = u"de"_s,
                        std::chrono::milliseconds transferTimeout = URLSessionAdapter::defaultTransferTimeout)
        : client(configFor(endpoint), language,
                 std::make_shared<URLSessionAdapter>(std::make_shared<QNetworkAccessManager>(), transferTimeout))
    {
    }
    OJPClient client;
};

// Records what it is asked to send and answers with an empty OJP document.
class RecordingSession final : public HTTPSession {
public:
    // The request is taken by value, since a coroutine may still need it after the caller's
    // argument is gone. The empty document with status 200 is enough for both kinds of call to end
    // without an error.
    QCoro::Task<HTTPResponse> send(HTTPRequest request) override
    {
        sent.append(request);
        co_return HTTPResponse{"<OJP/>", 200};
    }
    // Kept in the order of sending. The tests read its size to learn whether a request was made at
    // all.
    QList<HTTPRequest> sent;
};

// Takes the first timestamp in the text. If there is none the result is an empty string, which
// later fails to parse as a date and so fails the check.
QString timestampIn(const QString &requestText)
{
    static const QRegularExpression stamp(u"<siri:RequestTimestamp>([^<]*)</siri:RequestTimestamp>"_s);
    return stamp.match(requestText).captured(1);
}

QString expectedEnvelope(const QString &language, const QString &timestamp, const QString &body)
{
    // Joined with plus signs and not with arg, so that text such as "%1" in the body is not taken
    // for a placeholder. Line breaks and indentation are part of the comparison.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<OJP xmlns=\"http://www.vdv.de/ojp\" xmlns:siri=\"http://www.siri.org.uk/siri\" version=\"2.0\">\n"
           " <OJPRequest><siri:ServiceRequest>\n"
           "  <siri:ServiceRequestContext><siri:Language>"_s + language + u"</siri:Language></siri:ServiceRequestContext>\n"
           "  <siri:RequestTimestamp>"_s + timestamp + u"</siri:RequestTimestamp>\n"
           "  <siri:RequestorRef>Dovrel</siri:RequestorRef>\n"_s
        + body + u"\n </siri:ServiceRequest></OJPRequest>\n</OJP>"_s;
}

// The name must come in already escaped. The one timestamp is used twice, in the envelope and in
// the inner request, so a client that read the clock twice could fail here.
QString expectedLocationRequest(const QString &timestamp, const QString &name)
{
    return expectedEnvelope(u"de"_s, timestamp,
        u"<OJPLocationInformationRequest>\n"
        " <siri:RequestTimestamp>"_s + timestamp + u"</siri:RequestTimestamp>\n"
        " <InitialInput><Name>"_s + name + u"</Name></InitialInput>\n"
        " <Restrictions><Type>stop</Type><NumberOfResults>12</NumberOfResults></Restrictions>\n"
        "</OJPLocationInformationRequest>"_s);
}

// Each reference is used as the name as well, because the calls under test pass no names. The
// number of results is 4, the value the client uses when the caller leaves it out.
QString expectedTripRequest(const QString &timestamp, const QString &from, const QString &to)
{
    return expectedEnvelope(u"de"_s, timestamp,
        u"<OJPTripRequest>\n"
        " <siri:RequestTimestamp>"_s + timestamp + u"</siri:RequestTimestamp>\n"
        " <Origin>\n"
        "  <PlaceRef><StopPlaceRef>"_s + from + u"</StopPlaceRef><Name><Text>"_s + from + u"</Text></Name></PlaceRef>\n"
        "  <DepArrTime>2026-08-09T12:40:00Z</DepArrTime>\n"
        " </Origin>\n"
        " <Destination>\n"
        "  <PlaceRef><StopPlaceRef>"_s + to + u"</StopPlaceRef><Name><Text>"_s + to + u"</Text></Name></PlaceRef>\n"
        " </Destination>\n"
        " <Params>\n"
        "  <NumberOfResults>4</NumberOfResults>\n"
        "  <IncludeTrackSections>false</IncludeTrackSections>\n"
        "  <IncludeIntermediateStops>false</IncludeIntermediateStops>\n"
        " </Params>\n"
        "</OJPTripRequest>"_s);
}

// Has a fraction of 750 milliseconds on purpose. The request is expected to say 12:40:00Z, with
// the fraction dropped and not rounded up.
const QDateTime departure = QDateTime::fromString(u"2026-08-09T12:40:00.750Z"_s, Qt::ISODateWithMs);

} // namespace

class OJPClientTests : public QObject {
    Q_OBJECT

private:
    // Checks one received request against the expected text, the timestamp it carries and the headers.
    void verifyRequest(const TestSupport::ReceivedRequest &received, const QDateTime &before,
                       const std::function<QString(const QString &)> &expectedFor)
    {
        // The time of sending cannot be known beforehand. It is read from the request, checked for
        // being plausible, and then put into the expected text, after which both texts can be
        // compared as a whole.
        const QString text = QString::fromUtf8(received.body);
        const QString timestamp = timestampIn(text);
        const QDateTime stamped = QDateTime::fromString(timestamp, Qt::ISODate);
        QVERIFY2(stamped.isValid(), qPrintable(timestamp));
        // The timestamp has whole seconds and may seem older than the start of the test. Sent at
        // 12:00:00.900 it reads 12:00:00, and the added second brings it to 12:00:01, past the
        // start.
        QVERIFY(stamped.addSecs(1) > before && stamped <= QDateTime::currentDateTimeUtc());
        const QString expected = expectedFor(timestamp);
        QVERIFY2(text == expected, qPrintable(TestSupport::unifiedDiff(expected, text)));
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.path, QByteArray("/ojp20"));
        QCOMPARE(received.headers.value("content-type"), QByteArray("application/xml"));
        // Compared without printing, so the key never reaches the test log.
        QVERIFY(received.headers.value("authorization") == "Bearer " + apiKey.toUtf8());
    }

private slots:
    void sendsTheLocationRequestAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Line breaks and tabs are trimmed as well as blanks, at both ends.
        QTest::newRow("trimmed") << u" \n Zü\t "_s << u"Zü"_s;
        QTest::newRow("markup escaped") << u"A&B <C> \"D\" 'E'"_s << u"A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;"_s;
        // The quote and the mark after it form one visible character. An escape that looked at
        // visible characters would not recognise the quote and would leave it as it is.
        QTest::newRow("combining mark after a quote") << u"'\u0301x"_s << u"&apos;\u0301x"_s;
        // Typed text that looks like a Qt placeholder must reach the server unchanged, even if the
        // request is filled in by such placeholders.
        QTest::newRow("placeholders stay text") << u"%1 %3 %10"_s << u"%1 %3 %10"_s;
    }

    void sendsTheLocationRequestAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        TestSupport::LocalHttpServer server;
        // The answer is set before the call because the server replies as soon as the request
        // arrives.
        server.answer(200, locationResponse(placeResult(u"8503000"_s, u"0.9"_s)));
        LiveClient live(server.url());
        const QDateTime before = QDateTime::currentDateTimeUtc();

        const auto outcome = TestSupport::runTask(live.client.stations(typed));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->size(), 1);
        QCOMPARE(outcome.value->first().id, u"8503000"_s);
        // One search makes one request, with no repetition after a good answer.
        QCOMPARE(server.requests().size(), 1);
        verifyRequest(server.requests().first(), before,
                      [&](const QString &timestamp) { return expectedLocationRequest(timestamp, name); });
    }

    void sendsTheTripRequestAsWritten_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("fromWritten");
        QTest::addColumn<QString>("toWritten");
        QTest::newRow("sloid and number") << u"ch:1:sloid:7000"_s << u"8507000"_s << u"ch:1:sloid:7000"_s << u"8507000"_s;
        // References are escaped like typed text, but the leading blank stays. A reference is an
        // identifier and has to go out exactly as given, while a search text is tidied first.
        QTest::newRow("escaped, not trimmed") << u" O'Brien&%2"_s << u"<x>"_s << u" O&apos;Brien&amp;%2"_s << u"&lt;x&gt;"_s;
    }

    void sendsTheTripRequestAsWritten()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, fromWritten);
        QFETCH(QString, toWritten);
        TestSupport::LocalHttpServer server;
        // Six trips are sent although the request asks for 4. All six are expected back, so the
        // client does not cut the list, and T1 in front shows that it puts the earliest first.
        server.answer(200, tripResponse(6));
        LiveClient live(server.url());
        const QDateTime before = QDateTime::currentDateTimeUtc();

        const auto outcome = TestSupport::runTask(live.client.trips(from, to, departure));

        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->size(), 6);
        QCOMPARE(outcome.value->first().id, u"T1"_s);
        QCOMPARE(server.requests().size(), 1);
        verifyRequest(server.requests().first(), before,
                      [&](const QString &timestamp) { return expectedTripRequest(timestamp, fromWritten, toWritten); });
    }

    void requestsAreValidAgainstTheSchema()
    {
        const QString schema = QStringLiteral(DOVREL_SHARED_OJP) + u"/xsd/OJP.xsd"_s;
        const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
        // The schema files and xmllint are optional on a machine. Without them the test is
        // reported as skipped and not as failed.
        if (!QFileInfo::exists(schema) || xmllint.isEmpty())
            QSKIP("the OJP schema set or xmllint is not available");

        TestSupport::LocalHttpServer server;
        server.answer(200, locationResponse(QByteArray()));
        // French, an accent and an ampersand are used so that the schema check also covers
        // encoding and escaping.
        LiveClient live(server.url(), u"fr"_s);
        QVERIFY(!TestSupport::runTask(live.client.stations(u"Genève & Lausanne"_s)).error);
        // Replaces the earlier answer, since the second call expects a trip document from the same
        // server.
        server.answer(200, tripResponse(1));
        QVERIFY(!TestSupport::runTask(live.client.trips(u"ch:1:sloid:8501"_s, u"8501120"_s, departure, 4)).error);
        QCOMPARE(server.requests().size(), 2);

        QTemporaryDir folder;
        for (const auto &request : server.requests()) {
            // One file is used for both requests. Truncating it removes the first document, of
            // which a remainder could otherwise follow a shorter second one, and closing it writes
            // the buffer out before xmllint reads it.
            QFile file(folder.filePath(u"request.xml"_s));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(request.body);
            file.close();
            QProcess lint;
            // The nonet option keeps xmllint from fetching schemas over the network, and noout
            // keeps the document out of its output.
            lint.start(xmllint, {u"--nonet"_s, u"--noout"_s, u"--schema"_s, schema, file.fileName()});
            QVERIFY(lint.waitForFinished(30'000));
            QStringList problems;
            // Lines with warnings are left out of the failure message. They do not affect the
            // verdict, which is the exit code.
            for (const QString &line : QString::fromUtf8(lint.readAllStandardError()).split(u'\n')) {
                if (!line.contains(u"warning"_s))
                    problems.append(line);
            }
            QVERIFY2(lint.exitCode() == 0, qPrintable(problems.join(u'\n')));
        }
    }

    void tooShortSearchesSendNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u" \t\n "_s;
        QTest::newRow("one letter with blanks") << u"  Z  "_s;
        // Two code units, but one visible letter, so the search counts as too short. Length is
        // measured in what the user sees, after trimming.
        QTest::newRow("one letter with a combining mark") << u"e\u0301"_s;
    }

    void tooShortSearchesSendNothing()
    {
        QFETCH(QString, typed);
        TestSupport::LocalHttpServer server;
        LiveClient live(server.url());
        // No answer is prepared. The call must return an empty list as a success, and the server
        // must have received nothing.
        const auto outcome = TestSupport::runTask(live.client.stations(typed));
        QVERIFY(!outcome.error);
        QVERIFY(outcome.value->isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    void stationsComeByProbabilityKeepingTheAnswersOrder()
    {
        TestSupport::LocalHttpServer server;
        // Two places share the probability 0.2 and two have none. Expected are 0.9, then both with
        // 0.2, then both without, each pair in the order of the answer. The sort therefore has to
        // be stable, and a missing value ranks below 0.2.
        server.answer(200, locationResponse(placeResult(u"none-1"_s, QString()) + placeResult(u"low"_s, u"0.2"_s)
                                            + placeResult(u"none-2"_s, QString()) + placeResult(u"high"_s, u"0.9"_s)
                                            + placeResult(u"low-2"_s, u"0.2"_s)));
        LiveClient live(server.url());
        const auto outcome = TestSupport::runTask(live.client.stations(u"Bern"_s));
        QVERIFY(!outcome.error);
        QStringList ids;
        for (const Station &station : *outcome.value)
            ids.append(station.id);
        QCOMPARE(ids, QStringList({u"high"_s, u"low"_s, u"low-2"_s, u"none-1"_s, u"none-2"_s}));
    }

    void failuresBecomeTransportErrors_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedCase");
        QTest::addColumn<int>("expectedStatus");
        QTest::newRow("200 with an empty body") << u"answer"_s << 200 << QByteArray() << u"malformed"_s << 0;
        // A 204 counts as a success status, so its empty body goes to the parser and fails there,
        // just as an empty 200 does.
        QTest::newRow("204 handed to the parser") << u"answer"_s << 204 << QByteArray() << u"malformed"_s << 0;
        // The HTTP status says success while the document reports a problem. The client has to
        // look inside the answer to find that no trip exists.
        QTest::newRow("200 with an error condition")
            << u"answer"_s << 200
            << QByteArray("<OJP><OJPResponse><ErrorCondition><TripProblemType>TRIP_NOTRIPFOUND</TripProblemType>"
                          "</ErrorCondition></OJPResponse></OJP>")
            << u"noResults"_s << 0;
        QTest::newRow("401") << u"answer"_s << 401 << QByteArray("{\"error\":\"key\"}") << u"unauthorized"_s << 0;
        QTest::newRow("403") << u"answer"_s << 403 << QByteArray() << u"unauthorized"_s << 0;
        QTest::newRow("429") << u"answer"_s << 429 << QByteArray() << u"rateLimited"_s << 0;
        // The body is a valid answer with one trip, yet the status decides and the trip is not
        // used.
        QTest::newRow("500 with an OJP body") << u"answer"_s << 500 << tripResponse(1) << u"http"_s << 500;
        // The statuses without a case of their own, including the redirects 301 and 302, end as an
        // http error that keeps the number.
        for (const int other : {301, 302, 400, 404, 407, 418, 422, 502, 503, 504})
            QTest::addRow("%d", other) << u"answer"_s << other << QByteArray("x") << u"http"_s << other;
        QTest::newRow("connection refused") << u"refused"_s << 0 << QByteArray() << u"network"_s << 0;
        QTest::newRow("server stalls") << u"stall"_s << 0 << QByteArray() << u"network"_s << 0;
        // One byte more than the adapter's limit is enough to turn a 200 into a malformed
        // response.
        QTest::newRow("body over the limit")
            << u"answer"_s << 200 << QByteArray(URLSessionAdapter::defaultMaximumBodySize + 1, ' ') << u"malformed"_s << 0;
    }

    void failuresBecomeTransportErrors()
    {
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedCase);
        QFETCH(int, expectedStatus);
        TestSupport::LocalHttpServer server;
        QUrl url = server.url();
        // Each situation prepares the server differently: a refused connection uses an address
        // other than the server's, and a stall makes the server hold back its answer.
        if (situation == u"refused"_s)
            url = TestSupport::refusingUrl();
        else if (situation == u"stall"_s)
            server.hold();
        else
            server.answer(status, body);
        // The short timeout is for the stalled server, which then fails after 300 milliseconds.
        LiveClient live(url, u"en"_s, 300ms);

        const auto outcome = TestSupport::runTask(live.client.trips(u"8503000"_s, u"8507000"_s, departure, 4));

        const auto error = outcome.errorAs<TransportError>();
        QVERIFY(error);
        const TransportError::Case &value = error->value();
        // Malformed and network errors are checked by kind alone. The others are compared as whole
        // values, so an http error must also have the right status.
        if (expectedCase == u"malformed"_s)
            QVERIFY(std::holds_alternative<TransportError::MalformedResponse>(value));
        else if (expectedCase == u"noResults"_s)
            QCOMPARE(*error, TransportError::noResults());
        else if (expectedCase == u"unauthorized"_s)
            QCOMPARE(*error, TransportError::unauthorized());
        else if (expectedCase == u"rateLimited"_s)
            QCOMPARE(*error, TransportError::rateLimited());
        else if (expectedCase == u"http"_s)
            QCOMPARE(*error, TransportError::http(expectedStatus));
        else
            QVERIFY(std::holds_alternative<TransportError::Network>(value));
        QVERIFY(!error->description().contains(apiKey));
    }

    void theKeyTravelsOnlyOverHttpsOrToThisMachine_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("sent");
        // With https any host will do. Plain http is accepted for localhost and the loopback
        // address, and an address in the local network already counts as another machine.
        QTest::newRow("https") << u"https://timetable.example/ojp20"_s << true;
        QTest::newRow("http to localhost") << u"http://localhost:8080/ojp20"_s << true;
        QTest::newRow("http to a loopback address") << u"http://127.0.0.1:8080/ojp20"_s << true;
        QTest::newRow("http to another host") << u"http://timetable.example/ojp20"_s << false;
        QTest::newRow("http to a network address") << u"http://192.168.1.2/ojp20"_s << false;
        QTest::newRow("other scheme") << u"ftp://timetable.example/ojp20"_s << false;
    }

    void theKeyTravelsOnlyOverHttpsOrToThisMachine()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, sent);
        // The recording session keeps these cases off the network, so the made-up hosts are not
        // contacted and the count shows exactly whether the client handed a request on.
        const auto session = std::make_shared<RecordingSession>();
        OJPClient client(configFor(QUrl(endpoint)), u"en"_s, session);

        const auto outcome = TestSupport::runTask(client.stations(u"Bern"_s));

        QCOMPARE(session->sent.size(), sent ? 1 : 0);
        if (sent) {
            QVERIFY(!outcome.error);
        } else {
            const auto error = outcome.errorAs<TransportError>();
            // A refused endpoint is reported like any other network failure, through the outcome
            // of the task, and the caller needs no separate handling.
            QVERIFY(error && error->is<TransportError::Network>());
            QVERIFY(!error->description().contains(apiKey));
        }
    }

    void theLanguageIsWrittenEscaped()
    {
        const auto session = std::make_shared<RecordingSession>();
        // The language is placed in the XML like the other texts, so a character with a meaning in
        // markup has to be escaped there too.
        OJPClient client(configFor(QUrl(u"https://timetable.example/ojp20"_s)), u"f<r"_s, session);
        QVERIFY(!TestSupport::runTask(client.trips(u"A"_s, u"B"_s, departure)).error);
        QCOMPARE(session->sent.size(), 1);
        QVERIFY(session->sent.first().body.contains("<siri:Language>f&lt;r</siri:Language>"));
        // The call gives no number of results, which makes this the default.
        QVERIFY(session->sent.first().body.contains("<NumberOfResults>4</NumberOfResults>"));
    }

    void aRequestOutlivesTheClientThatSentIt()
    {
        TestSupport::LocalHttpServer server;
        server.answer(200, tripResponse(2));
        // The task is created inside the block and awaited outside it, and the optional gives it a
        // place to live in between. The server stands outside the block because it must still
        // answer afterwards.
        std::optional<QCoro::Task<QList<Trip>>> pending;
        {
            LiveClient live(server.url());
            pending.emplace(live.client.trips(u"A"_s, u"B"_s, departure, 4));
        }
        // By now the client is destroyed. The task can finish only if it holds what it needs, such
        // as the session and the request, itself and does not reach back into the client.
        const auto outcome = TestSupport::runTask(std::move(*pending));
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->size(), 2);
    }
};

// The application object created here is needed for more than start-up: Qt's network classes work
// through its event loop.
QTEST_GUILESS_MAIN(OJPClientTests)
#include "OJPClientTests.moc"
