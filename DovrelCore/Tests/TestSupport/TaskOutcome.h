#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace TestSupport {

// The end of a task run to completion: its value, or the exception it threw.
// QCoro::waitFor on a throwing task never returns, so tests await through this.
template<typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    template<typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }
};

template<>
struct TaskOutcome<void> {
    bool finished = false;
    std::exception_ptr error;
};

namespace Detail {

template<typename T>
QCoro::Task<TaskOutcome<T>> catchingTask(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.finished = true;
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace Detail

// Runs the task on a local event loop until it ends, and returns how it ended.
template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(Detail::catchingTask(std::move(task)));
}

} // namespace TestSupport
