/*
 * Collects signals in a queue and posts them in batches, with at most one request open. A signal
 * starts a zero-length timer, whose timeout moves the whole queue into inFlight and sends it. When
 * the reply finishes, a success discards the batch and a failure puts it back at the front of the
 * queue. The reply pointer doubles as the busy flag, so signals that arrive during a request wait
 * for a later one.
 */
#include "DovrelAnalytics/AnalyticsClient.h"

#include "DovrelCore/SecureEndpoint.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <utility>

namespace DovrelAnalytics {

namespace {

using Json = nlohmann::ordered_json;

constexpr int transferTimeoutMilliseconds = 20000;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

AnalyticsClient::AnalyticsClient(std::unique_ptr<DovrelCore::Clock> clock, QObject *parent)
    : QObject(parent)
    , clock(std::move(clock))
    , network(new QNetworkAccessManager(this))
{
    // If the built-in endpoint is refused, endpointUrl stays empty and post() leaves signals in
    // the queue until setEndpoint() supplies one.
    if (isAllowedEndpoint(defaultEndpoint()))
        endpointUrl = defaultEndpoint();
    flushTimer.setSingleShot(true);
    // A zero interval fires on the next pass of the event loop, so signals sent in one burst share
    // a request.
    flushTimer.setInterval(0);
    connect(&flushTimer, &QTimer::timeout, this, &AnalyticsClient::post);
}

AnalyticsClient::~AnalyticsClient()
{
    // abort() emits finished, which would run finishPost() and emit postFinished in the middle of
    // destruction; disconnecting first prevents that.
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

AnalyticsClient &AnalyticsClient::shared()
{
    // The application object owns the client and deletes it. The QPointer then turns null, so no
    // dangling pointer is left behind.
    static QPointer<AnalyticsClient> instance;
    if (!instance)
        instance = new AnalyticsClient(std::make_unique<DovrelCore::SystemClock>(), QCoreApplication::instance());
    return *instance;
}

QUrl AnalyticsClient::defaultEndpoint()
{
    return QUrl(QStringLiteral(DOVREL_ANALYTICS_ENDPOINT));
}

bool AnalyticsClient::isAllowedEndpoint(const QUrl &endpoint)
{
    return endpoint.isValid() && !endpoint.host().isEmpty() && DovrelCore::SecureEndpoint::isAllowed(endpoint);
}

QUrl AnalyticsClient::endpoint() const
{
    return endpointUrl;
}

bool AnalyticsClient::setEndpoint(const QUrl &endpoint)
{
    if (!isAllowedEndpoint(endpoint))
        return false;
    endpointUrl = endpoint;
    return true;
}

bool AnalyticsClient::start(const Configuration &configuration)
{
    if (startedWith || configuration.appID.isEmpty())
        return false;
    startedWith = configuration;
    return true;
}

std::optional<AnalyticsClient::Configuration> AnalyticsClient::configuration() const
{
    return startedWith;
}

void AnalyticsClient::signal(const QString &name, const QMap<QString, QString> &parameters)
{
    if (!startedWith)
        return;
    queue.append({name, parameters, clock->now().toUTC()});
    dropOldest();
    // While a request is open the timer stays off; finishPost() starts it after a success.
    if (!reply)
        flushTimer.start();
}

qsizetype AnalyticsClient::waitingCount() const
{
    // Each list holds up to waitingLimit signals, so during a request the sum can reach 200.
    return queue.size() + inFlight.size();
}

void AnalyticsClient::post()
{
    if (reply || queue.isEmpty() || endpointUrl.isEmpty())
        return;
    inFlight = std::exchange(queue, {});

    QNetworkRequest request(endpointUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(transferTimeoutMilliseconds);
    // A redirect could carry the signals elsewhere, and a cookie would tie them together.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    reply = network->post(request, body(inFlight));
    connect(reply, &QNetworkReply::finished, this, &AnalyticsClient::finishPost);
}

void AnalyticsClient::finishPost()
{
    // Cleared before postFinished is emitted, so a slot that sends a signal finds the client idle.
    // The reply is still emitting its own signal here, hence deleteLater() instead of delete.
    QNetworkReply *finished = std::exchange(reply, nullptr);
    finished->deleteLater();
    const int status = finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status has to be checked as well: a redirect that is not followed, such as 307, reports
    // no error. With no HTTP answer the attribute is empty and gives 0, which also fails.
    const bool succeeded = finished->error() == QNetworkReply::NoError && status >= 200 && status < 300;

    if (succeeded) {
        inFlight.clear();
        if (!queue.isEmpty())
            flushTimer.start();
    } else {
        // The failed ones wait before any that came in meanwhile; the next signal tries again.
        queue = std::exchange(inFlight, {}) + queue;
        // With 100 failed signals and 3 newer ones the queue holds 103, and the 3 oldest failed
        // ones are dropped.
        dropOldest();
    }
    Q_EMIT postFinished(succeeded);
}

// Reads startedWith without a check: signals are queued only after start(), and the configuration
// is never cleared.
QByteArray AnalyticsClient::body(const QList<Waiting> &batch) const
{
    Json entries = Json::array();
    for (const Waiting &waiting : batch) {
        Json parameters = Json::object();
        for (auto it = waiting.parameters.cbegin(); it != waiting.parameters.cend(); ++it)
            parameters[utf8(it.key())] = utf8(it.value());
        entries.push_back({
            {"appID", utf8(startedWith->appID)},
            {"name", utf8(waiting.name)},
            {"parameters", parameters},
            {"isTestMode", startedWith->isTestMode},
            {"time", utf8(waiting.time.toString(Qt::ISODate))},
        });
    }
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return QByteArray::fromStdString(entries.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsClient::dropOldest()
{
    if (queue.size() > waitingLimit)
        queue.remove(0, queue.size() - waitingLimit);
}

} // namespace DovrelAnalytics
