/*
 * Rethrows one stored exception for each request. The co_return that is never reached makes each
 * method a coroutine, so the error comes out when the task is awaited, not at the call.
 */
#include "DovrelCore/Transport/FailingTransportProvider.h"

namespace DovrelCore {

FailingTransportProvider::FailingTransportProvider(std::exception_ptr failure)
    : error(std::move(failure))
{
}

QCoro::Task<QList<Station>> FailingTransportProvider::stations(QString)
{
    std::rethrow_exception(error);
    co_return {};
}

QCoro::Task<QList<Trip>> FailingTransportProvider::trips(QString, QString, QDateTime, int)
{
    std::rethrow_exception(error);
    co_return {};
}

} // namespace DovrelCore
