#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace Dovrel {

// The handle of a background task of the model: the task checks it between its steps. Cancelling
// cuts a running sleep short; stopping also tells the task that its owner is gone.
class TaskHandle final : public QObject {
    Q_OBJECT

public:
    TaskHandle();

    void cancel();
    void stop();
    bool isCancelled() const { return cancelled; }
    bool isStopped() const { return stopped; }

    // Ends after the duration, or at once when the handle is or becomes cancelled.
    QCoro::Task<void> sleep(std::chrono::milliseconds duration);

signals:
    void woken();

private:
    QTimer timer;
    bool cancelled = false;
    bool stopped = false;
};

} // namespace Dovrel
