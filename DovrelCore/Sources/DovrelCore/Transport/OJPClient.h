#pragma once

#include "DovrelCore/AppConfig.h"
#include "DovrelCore/Transport/HTTPSession.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace DovrelCore {

// The live timetable source: posts OJP 2.0 location information and trip requests to the
// configured service and parses the answers. Every failure is a TransportError. The API key
// is sent only over HTTPS, or over plain HTTP to a loopback address; any other endpoint fails
// each request as `network` before anything is sent.
class OJPClient final : public TransportProvider {
public:
    // The number of stops a search asks for.
    static constexpr int stationLimit = 12;

    OJPClient(const AppConfig &config, QString language, std::shared_ptr<HTTPSession> session);

    const QUrl &endpoint() const { return serviceEndpoint; }
    const QString &language() const { return requestLanguage; }
    const std::shared_ptr<HTTPSession> &httpSession() const { return session; }

    QCoro::Task<QList<Station>> stations(QString matching) override;
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override;
    using TransportProvider::trips;

private:
    QUrl serviceEndpoint;
    QString apiKey;
    QString requestLanguage;
    std::shared_ptr<HTTPSession> session;
};

} // namespace DovrelCore
