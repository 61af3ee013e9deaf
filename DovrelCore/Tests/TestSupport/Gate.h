#pragma once

#include <QList>

#include <coroutine>

namespace TestSupport {

// Holds the coroutines that await it until it opens; they then go on from the event loop.
//
//     co_await gate.wait();   // in the coroutine held
//     gate.open();            // in the test
class Gate {
public:
    struct Passage {
        Gate *gate;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->waiters.append(waiter); }
        void await_resume() const noexcept {}
    };

    Passage wait() { return {this}; }
    void open();

private:
    QList<std::coroutine_handle<>> waiters;
};

} // namespace TestSupport
