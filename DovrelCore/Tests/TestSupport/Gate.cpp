/*
 * Empties the list of waiting coroutines and resumes each from a zero-length timer of its own.
 */
#include "TestSupport/Gate.h"

#include <QTimer>

#include <utility>

namespace TestSupport {

void Gate::open()
{
    for (std::coroutine_handle<> waiter : std::exchange(waiters, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

} // namespace TestSupport
