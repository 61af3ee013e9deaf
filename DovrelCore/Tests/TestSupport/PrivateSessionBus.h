#pragma once

#include <QProcess>
#include <QString>

namespace TestSupport {

// A session bus of the test's own: a dbus-daemon that runs as long as this object lives.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Starts the daemon; a failure fails the running test, a missing dbus-daemon skips it.
    // Whatever asks for the session bus in this process afterwards finds this one.
    void start();
    const QString &address() const { return busAddress; }

private:
    QProcess daemon;
    QString busAddress;
};

} // namespace TestSupport
