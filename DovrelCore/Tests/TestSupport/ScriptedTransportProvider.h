#pragma once

#include "TestSupport/Gate.h"

#include "DovrelCore/Transport/TransportProvider.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>

namespace TestSupport {

// A TransportProvider for tests: it records every request, waits a moment as a real source does
// (so callers really suspend), or holds the request until the test opens its gate, and then throws
// `failure` while that is set, or answers as scripted.
//
//     auto provider = std::make_shared<TestSupport::ScriptedTransportProvider>();
//     provider->tripAnswer = [](const auto &request) { return QList<DovrelCore::Trip>{...}; };
//     provider->failure = std::make_exception_ptr(DovrelCore::TransportError::http(503));
//     provider->holdTrips = true;  ...  provider->openGate();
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
    using Instant = std::chrono::steady_clock::time_point;

    using TransportProvider::trips;

    QCoro::Task<QList<DovrelCore::Station>> stations(QString matching) override;
    QCoro::Task<QList<DovrelCore::Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    // By default one station whose id and name are the text searched.
    std::function<QList<DovrelCore::Station>(const QString &matching)> stationAnswer;
    // By default one trip starting at the requested time, its id "from>to".
    std::function<QList<DovrelCore::Trip>(const TripRequest &request)> tripAnswer;
    // Every search, or every trip request, then gets this same answer.
    void answerStations(const QList<DovrelCore::Station> &answer);
    void answerTrips(const QList<DovrelCore::Trip> &answer);
    // Thrown by every request while set: a TransportError or any other exception.
    std::exception_ptr failure;
    // How long a request takes when it is not held.
    std::chrono::milliseconds delay{1};

    // While set, every new request of its kind waits until the gate opens instead.
    bool holdStations = false;
    bool holdTrips = false;
    // Lets the requests held so far go on; the flags above stay as they are.
    void openGate();
    // The requests held now: a request counts until it goes on after the gate opened.
    int waiting = 0;

    // Every request in the order made, failed ones included.
    QStringList stationQueries;
    QList<TripRequest> tripRequests;
    // When each trip request came in and when it ended (answered or failed).
    QList<Instant> tripStarts;
    QList<Instant> tripEnds;

private:
    QCoro::Task<void> takeTime(bool held);

    Gate gate;
};

} // namespace TestSupport
