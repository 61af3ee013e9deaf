/*
 * Drops each signal; the lone co_return makes send a coroutine that finishes without waiting.
 */
#include "DovrelCore/TelemetrySink.h"

namespace DovrelCore {

QCoro::Task<void> NoopSink::send(Signal)
{
    co_return;
}

} // namespace DovrelCore
