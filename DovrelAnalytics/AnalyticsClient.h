#pragma once

#include "DovrelCore/Clock.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace DovrelAnalytics {

// Posts named usage signals with text parameters as JSON to the analytics endpoint, in the
// background of the event loop, one request at a time. Signals wait in memory only, and only
// a bounded number of them: when the endpoint fails the oldest are dropped first.
class AnalyticsClient final : public QObject {
    Q_OBJECT

public:
    struct Configuration {
        QString appID;
        bool isTestMode = false;
        bool operator==(const Configuration &) const = default;
    };

    static constexpr qsizetype waitingLimit = 100;

    explicit AnalyticsClient(std::unique_ptr<DovrelCore::Clock> clock = std::make_unique<DovrelCore::SystemClock>(),
                             QObject *parent = nullptr);
    ~AnalyticsClient() override;

    // The one client of the process; it lives as long as the application object.
    static AnalyticsClient &shared();

    static QUrl defaultEndpoint();
    // A valid address with a host that secrets may be sent to: HTTPS anywhere, plain HTTP only to this machine.
    static bool isAllowedEndpoint(const QUrl &endpoint);

    QUrl endpoint() const;
    // Refuses an endpoint that is not allowed and keeps the current one.
    bool setEndpoint(const QUrl &endpoint);

    // Takes the first configuration only; gives false for a later one or an empty app identifier.
    bool start(const Configuration &configuration);
    std::optional<Configuration> configuration() const;

    // Queues the signal and returns at once; ignored while the client has not been started.
    void signal(const QString &name, const QMap<QString, QString> &parameters);
    // Signals not yet delivered, including those of the request in flight.
    qsizetype waitingCount() const;

Q_SIGNALS:
    void postFinished(bool succeeded);

private:
    struct Waiting {
        QString name;
        QMap<QString, QString> parameters;
        QDateTime time;
    };

    void post();
    void finishPost();
    QByteArray body(const QList<Waiting> &batch) const;
    void dropOldest();

    std::unique_ptr<DovrelCore::Clock> clock;
    QUrl endpointUrl;
    std::optional<Configuration> startedWith;
    QList<Waiting> queue;
    QList<Waiting> inFlight;
    QNetworkAccessManager *network;
    QNetworkReply *reply = nullptr;
    QTimer flushTimer;
};

} // namespace DovrelAnalytics
