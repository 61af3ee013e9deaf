// Preloaded into a program (LD_PRELOAD) to time its start-up: at the main thread's first event
// loop wait that may block, it writes two figures to the file FIRST_IDLE_REPORT and ends the
// process at once: the milliseconds since FIRST_IDLE_START, and the milliseconds of processor time
// the process spent since FIRST_IDLE_START_CPU. Both variables hold nanoseconds taken just before
// the program was executed, of CLOCK_MONOTONIC and of the executing process's CLOCK_PROCESS_CPUTIME_ID.
// A wait counts when Qt's event dispatcher or GLib's main loop asks poll or ppoll for it with a
// time-out other than zero; the waits of other libraries (an X or D-Bus reply awaited during
// start-up) and of other threads do not. Without the three variables it does nothing.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool calledByEventLoop(const void *returnAddress)
{
    Dl_info caller;
    if (!dladdr(returnAddress, &caller) || !caller.dli_fname)
        return false;
    return std::strstr(caller.dli_fname, "libglib-2.0.so") || std::strstr(caller.dli_fname, "libQt6Core.so");
}

bool isMainThread()
{
    return gettid() == getpid();
}

long long nanosecondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Request {
    const char *start = std::getenv("FIRST_IDLE_START");
    const char *startCPU = std::getenv("FIRST_IDLE_START_CPU");
    const char *report = std::getenv("FIRST_IDLE_REPORT");

    bool isMade() const { return start && startCPU && report; }
};

[[noreturn]] void reportAndExit(const Request &request)
{
    const long long wall = nanosecondsOf(CLOCK_MONOTONIC) - std::atoll(request.start);
    const long long cpu = nanosecondsOf(CLOCK_PROCESS_CPUTIME_ID) - std::atoll(request.startCPU);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%.3f %.3f\n", double(wall) / 1e6, double(cpu) / 1e6);
    const int file = open(request.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        [[maybe_unused]] const ssize_t written = write(file, line, size_t(length));
        close(file);
    }
    _exit(0);
}

void noteWait(bool mayBlock, const void *returnAddress)
{
    static const Request request;
    if (request.isMade() && mayBlock && isMainThread() && calledByEventLoop(returnAddress))
        reportAndExit(request);
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int poll(pollfd *fds, nfds_t count, int timeout)
{
    static const auto realPoll = next<int (*)(pollfd *, nfds_t, int)>("poll");
    noteWait(timeout != 0, __builtin_return_address(0));
    return realPoll(fds, count, timeout);
}

extern "C" int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto realPpoll = next<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    noteWait(!timeout || timeout->tv_sec != 0 || timeout->tv_nsec != 0, __builtin_return_address(0));
    return realPpoll(fds, count, timeout, mask);
}
