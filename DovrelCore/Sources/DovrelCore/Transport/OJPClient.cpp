/*
 * Turns station and trip searches into OJP XML requests, posts them and hands the answers to
 * OJPParser. Both methods follow one path: a body builder fills in the request, envelope() wraps
 * it, post() sends it with the bearer key and checks the status, and the parser reads the returned
 * bytes. Text from callers goes through escaped() before it enters the XML. Failures surface as
 * exceptions when the task is awaited; nothing is retried here.
 */
#include "DovrelCore/Transport/OJPClient.h"

#include "DovrelCore/Transport/OJPParser.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/SecureEndpoint.h"
#include "DovrelCore/UserPerceivedText.h"

#include <algorithm>

namespace DovrelCore {

namespace {

// Copies of the client fields that post() needs; the shared pointer keeps the session alive until
// the answer has arrived.
struct Destination {
    QUrl endpoint;
    QString apiKey;
    std::shared_ptr<HTTPSession> session;
};

QString escaped(QString text)
{
    // The ampersand has to go first: replaced later, it would also hit the ampersands of the
    // entities just written and turn "&lt;" into "&amp;lt;".
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\'', QStringLiteral("&apos;"));
}

QString internetDateTime(const QDateTime &instant)
{
    // Converting to UTC first makes the text end in "Z"; Qt::ISODate leaves out milliseconds, so
    // 14:40:00.250+02:00 becomes 12:40:00Z.
    return instant.toUTC().toString(Qt::ISODate);
}

QString envelope(const QString &language, const QString &timestamp, const QString &body)
{
    // The three-argument arg() fills all places in one pass, so a "%1" typed into a search and
    // carried in the body is not taken for a place marker. The body goes in as it stands and must
    // already be escaped XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<OJP xmlns=\"http://www.vdv.de/ojp\" xmlns:siri=\"http://www.siri.org.uk/siri\" version=\"2.0\">\n"
               " <OJPRequest><siri:ServiceRequest>\n"
               "  <siri:ServiceRequestContext><siri:Language>%1</siri:Language></siri:ServiceRequestContext>\n"
               "  <siri:RequestTimestamp>%2</siri:RequestTimestamp>\n"
               "  <siri:RequestorRef>Dovrel</siri:RequestorRef>\n"
               "%3\n"
               " </siri:ServiceRequest></OJPRequest>\n"
               "</OJP>")
        .arg(escaped(language), timestamp, body);
}

QString locationInformationBody(const QString &timestamp, const QString &query, int limit)
{
    return QStringLiteral(
               "<OJPLocationInformationRequest>\n"
               " <siri:RequestTimestamp>%1</siri:RequestTimestamp>\n"
               " <InitialInput><Name>%2</Name></InitialInput>\n"
               " <Restrictions><Type>stop</Type><NumberOfResults>%3</NumberOfResults></Restrictions>\n"
               "</OJPLocationInformationRequest>")
        .arg(timestamp, escaped(query), QString::number(limit));
}

QString tripBody(const QString &timestamp, const QString &from, const QString &to, const QDateTime &at, int limit)
{
    return QStringLiteral(
               "<OJPTripRequest>\n"
               " <siri:RequestTimestamp>%1</siri:RequestTimestamp>\n"
               " <Origin>\n"
               "  <PlaceRef><StopPlaceRef>%2</StopPlaceRef><Name><Text>%2</Text></Name></PlaceRef>\n"
               "  <DepArrTime>%3</DepArrTime>\n"
               " </Origin>\n"
               " <Destination>\n"
               "  <PlaceRef><StopPlaceRef>%4</StopPlaceRef><Name><Text>%4</Text></Name></PlaceRef>\n"
               " </Destination>\n"
               " <Params>\n"
               "  <NumberOfResults>%5</NumberOfResults>\n"
               "  <IncludeTrackSections>false</IncludeTrackSections>\n"
               "  <IncludeIntermediateStops>false</IncludeIntermediateStops>\n"
               " </Params>\n"
               "</OJPTripRequest>")
        .arg(timestamp, escaped(from), internetDateTime(at), escaped(to), QString::number(limit));
}

TransportError errorForStatus(int status)
{
    if (status == 401 || status == 403)
        return TransportError::unauthorized();
    if (status == 429)
        return TransportError::rateLimited();
    return TransportError::http(status);
}

// Takes everything by value: the client may be gone before the answer arrives.
QCoro::Task<QByteArray> post(Destination destination, QString requestText)
{
    // Runs before the Authorization header is built, so a refused endpoint never reaches the
    // session.
    if (!SecureEndpoint::isAllowed(destination.endpoint))
        throw TransportError::network(QStringLiteral("the service address must use HTTPS."));

    HTTPRequest request{destination.endpoint,
                        QByteArrayLiteral("POST"),
                        {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/xml")},
                         {QByteArrayLiteral("Authorization"), "Bearer " + destination.apiKey.toUtf8()}},
                        requestText.toUtf8()};
    HTTPResponse response;
    try {
        response = co_await destination.session->send(std::move(request));
    } catch (const TransportError &) {
        // TransportError is itself a std::exception; without this handler in front, the next one
        // would wrap it as a network failure and lose its case.
        throw;
    } catch (const std::exception &failure) {
        throw TransportError::network(QString::fromUtf8(failure.what()));
    }
    // Redirect statuses count as failures too: 302 becomes http(302).
    if (response.statusCode < 200 || response.statusCode > 299)
        throw errorForStatus(response.statusCode);
    co_return response.body;
}

double probabilityOf(const Station &station)
{
    // A stop without a probability ranks with those at 0, behind every positive one.
    return station.probability.value_or(0);
}

} // namespace

OJPClient::OJPClient(const AppConfig &config, QString language, std::shared_ptr<HTTPSession> session)
    : serviceEndpoint(config.ojpEndpoint)
    , apiKey(config.ojpAPIKey)
    , requestLanguage(std::move(language))
    , session(std::move(session))
{
}

// Both requests read the client's fields only before their first suspension.
QCoro::Task<QList<Station>> OJPClient::stations(QString matching)
{
    const QString query = matching.trimmed();
    // Measured after trimming, so " a " counts as one character and gives an empty list without a
    // request.
    if (UserPerceivedText::length(query) < 2)
        co_return QList<Station>();
    const QString timestamp = internetDateTime(QDateTime::currentDateTimeUtc());
    const QString text = envelope(requestLanguage, timestamp, locationInformationBody(timestamp, query, stationLimit));
    // A QCoro task starts running at the call; an exception thrown inside it is held until the
    // co_await below rethrows it.
    auto request = post(Destination{serviceEndpoint, apiKey, session}, text);
    const QByteArray body = co_await std::move(request);

    QList<Station> found = OJPParser::stations(body);
    // A stable sort keeps stops of equal probability in the order the service gave.
    std::stable_sort(found.begin(), found.end(), [](const Station &a, const Station &b) {
        return probabilityOf(a) > probabilityOf(b);
    });
    co_return found;
}

QCoro::Task<QList<Trip>> OJPClient::trips(QString from, QString to, QDateTime at, int limit)
{
    const QString timestamp = internetDateTime(QDateTime::currentDateTimeUtc());
    const QString text = envelope(requestLanguage, timestamp, tripBody(timestamp, from, to, at, limit));
    auto request = post(Destination{serviceEndpoint, apiKey, session}, text);
    const QByteArray body = co_await std::move(request);
    // The parser already orders trips by start time, so no sort follows here.
    co_return OJPParser::trips(body);
}

} // namespace DovrelCore
