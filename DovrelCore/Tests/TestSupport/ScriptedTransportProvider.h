#pragma once

#include "DovrelCore/Transport/TransportProvider.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace TestSupport {

// A TransportProvider for tests: it records every request, waits a moment as a real source does
// (so callers really suspend), and then throws `failure` while that is set, or answers as scripted.
//
//     auto provider = std::make_shared<TestSupport::ScriptedTransportProvider>();
//     provider->tripAnswer = [](const auto &request) { return QList<DovrelCore::Trip>{...}; };
//     provider->failure = std::make_exception_ptr(DovrelCore::TransportError::http(503));
//     ... QCOMPARE(provider->tripRequests.size(), 1);
//
// The answer functions run when the request ends, after it is recorded; they may inspect the
// record (to number answers) or change the world (to let time pass during a request).
class ScriptedTransportProvider final : public DovrelCore::TransportProvider {
public:
    struct TripRequest {
        QString from;
        QString to;
        QDateTime at;
        int limit;
        bool operator==(const TripRequest &) const = default;
    };

    using TransportProvider::trips;

    QCoro::Task<QList<DovrelCore::Station>> stations(QString matching) override;
    QCoro::Task<QList<DovrelCore::Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    // By default one station whose id and name are the text searched.
    std::function<QList<DovrelCore::Station>(const QString &matching)> stationAnswer;
    // By default one trip starting at the requested time, its id "from>to".
    std::function<QList<DovrelCore::Trip>(const TripRequest &request)> tripAnswer;
    // Thrown by every request while set: a TransportError or any other exception.
    std::exception_ptr failure;

    // Every request in the order made, failed ones included.
    QStringList stationQueries;
    QList<TripRequest> tripRequests;
};

} // namespace TestSupport
