#include "TestSupport/ScriptedTransportProvider.h"

#include <QCoroTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace TestSupport {

QCoro::Task<QList<DovrelCore::Station>> ScriptedTransportProvider::stations(QString matching)
{
    stationQueries.append(matching);
    co_await QCoro::sleepFor(1ms);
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
    co_await QCoro::sleepFor(1ms);
    if (failure)
        std::rethrow_exception(failure);
    if (tripAnswer)
        co_return tripAnswer(request);
    DovrelCore::Trip trip;
    trip.id = from + QLatin1Char('>') + to;
    trip.startTime = at;
    co_return QList<DovrelCore::Trip>{trip};
}

} // namespace TestSupport
