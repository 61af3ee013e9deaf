/*
 * Both kinds of request take the same course: record the arguments, suspend in takeTime(), then
 * throw the failure, call the scripted answer function or build a default answer. The failure and
 * the answer functions are looked at only after the suspension, so a test can still set them while
 * a request is held.
 */
#include "TestSupport/ScriptedTransportProvider.h"

#include <QCoroTimer>

namespace TestSupport {

QCoro::Task<QList<DovrelCore::Station>> ScriptedTransportProvider::stations(QString matching)
{
    stationQueries.append(matching);
    co_await takeTime(holdStations);
    if (failure)
        std::rethrow_exception(failure);
    if (stationAnswer)
        co_return stationAnswer(matching);
    co_return QList<DovrelCore::Station>{DovrelCore::Station(matching, matching)};
}

QCoro::Task<QList<DovrelCore::Trip>> ScriptedTransportProvider::trips(QString from, QString to, QDateTime at, int limit)
{
    const TripRequest request{from, to, at, limit};
    tripRequests.append(request);
    tripStarts.append(std::chrono::steady_clock::now());
    co_await takeTime(holdTrips);
    // The end is noted before the failure is thrown, so failed requests count too. Entries follow
    // the order of ending, which can differ from that of tripStarts.
    tripEnds.append(std::chrono::steady_clock::now());
    if (failure)
        std::rethrow_exception(failure);
    if (tripAnswer)
        co_return tripAnswer(request);
    DovrelCore::Trip trip;
    trip.id = from + QLatin1Char('>') + to;
    trip.startTime = at;
    co_return QList<DovrelCore::Trip>{trip};
}

void ScriptedTransportProvider::answerStations(const QList<DovrelCore::Station> &answer)
{
    stationAnswer = [answer](const QString &) { return answer; };
}

void ScriptedTransportProvider::answerTrips(const QList<DovrelCore::Trip> &answer)
{
    tripAnswer = [answer](const TripRequest &) { return answer; };
}

void ScriptedTransportProvider::openGate()
{
    gate.open();
}

QCoro::Task<void> ScriptedTransportProvider::takeTime(bool held)
{
    // The flag was copied when the request came in, so clearing it later does not release a
    // request already held.
    if (!held) {
        co_await QCoro::sleepFor(delay);
        co_return;
    }
    ++waiting;
    co_await gate.wait();
    --waiting;
}

} // namespace TestSupport
