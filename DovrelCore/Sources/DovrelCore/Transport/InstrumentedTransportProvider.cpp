/*
 * Wraps each upstream request in a coroutine that awaits it, counts it whether it succeeded or
 * failed, and then hands on the result or the same exception. A rate-limit failure also sends a
 * signal first, if consent is on.
 */
#include "DovrelCore/Transport/InstrumentedTransportProvider.h"

#include "DovrelCore/Transport/TransportError.h"

namespace DovrelCore {

namespace {

bool isRateLimited(const std::exception_ptr &failure)
{
    // Rethrowing is the way to look inside an exception_ptr; the catch-all keeps other failures
    // from escaping here.
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError &error) {
        return error == TransportError::rateLimited();
    } catch (...) {
        return false;
    }
}

// Holds the upstream and the reporter so that dropping the provider mid-request is harmless.
template<typename T>
QCoro::Task<T> counted([[maybe_unused]] std::shared_ptr<TransportProvider> upstream, std::shared_ptr<TelemetryReporter> reporter,
    QCoro::Task<T> request)
{
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result = co_await std::move(request);
    } catch (...) {
        // The failure is kept for later because co_await is not allowed inside a catch handler,
        // and the signal below has to be awaited.
        failure = std::current_exception();
    }
    reporter->countRequest();
    if (!failure)
        co_return std::move(*result);

    // Consent is checked here because the signal goes straight to the sink, past the check in
    // TelemetryReporter::record.
    if (isRateLimited(failure) && reporter->isEnabled())
        co_await reporter->sink().send(Signal::ojpRateLimited());
    std::rethrow_exception(failure);
}

} // namespace

InstrumentedTransportProvider::InstrumentedTransportProvider(std::shared_ptr<TransportProvider> upstream,
    std::shared_ptr<TelemetryReporter> reporter)
    : upstream(std::move(upstream))
    , reporter(std::move(reporter))
{
}

QCoro::Task<QList<Station>> InstrumentedTransportProvider::stations(QString matching)
{
    // The upstream is copied, not moved, as the same argument list also calls through it.
    return counted(upstream, reporter, upstream->stations(std::move(matching)));
}

QCoro::Task<QList<Trip>> InstrumentedTransportProvider::trips(QString from, QString to, QDateTime at, int limit)
{
    return counted(upstream, reporter, upstream->trips(std::move(from), std::move(to), std::move(at), limit));
}

} // namespace DovrelCore
