/*
 * Gives coroutines an interruptible wait: the timer's timeout and cancel both emit the one signal
 * that resumes sleep.
 */
#include "Dovrel/Model/TaskHandle.h"

#include <QCoroSignal>

namespace Dovrel {

TaskHandle::TaskHandle()
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &TaskHandle::woken);
}

void TaskHandle::cancel()
{
    if (cancelled)
        return;
    // Set before the signal, so a resumed sleeper already sees it.
    cancelled = true;
    timer.stop();
    emit woken();
}

void TaskHandle::stop()
{
    stopped = true;
    cancel();
}

QCoro::Task<void> TaskHandle::sleep(std::chrono::milliseconds duration)
{
    if (cancelled)
        co_return;
    timer.start(duration);
    co_await qCoro(this, &TaskHandle::woken);
}

} // namespace Dovrel
