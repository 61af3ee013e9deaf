/*
 * Appends sent signals to a list in memory without ever suspending, and derives the names from it
 * on demand.
 */
#include "DovrelCore/RecordingSink.h"


namespace DovrelCore {

QCoro::Task<void> RecordingSink::send(Signal signal)
{
    kept.append(std::move(signal));
    co_return;
}

QStringList RecordingSink::names() const
{
    QStringList result;
    for (const Signal &signal : kept)
        result.append(signal.name());
    return result;
}

void RecordingSink::clear()
{
    kept.clear();
}

} // namespace DovrelCore
