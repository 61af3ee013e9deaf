/*
 * Turns SIGTERM and SIGINT into an ordinary exit of the Qt event loop. The signal handler writes
 * to one end of a socket pair; a notifier on the other end wakes the loop, which runs quit()
 * outside signal context. The handler goes in last and comes out first, so it never meets a socket
 * that is not open.
 */
#include "Dovrel/App/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Dovrel {

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT};

// The socket the handler writes to; a plain int, so that the handler stays async-signal-safe.
volatile sig_atomic_t handlerSocket = -1;

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // Without a socket pair m_notifier stays null, the default signal actions stay in force and
    // the destructor has nothing to undo.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return;
    handlerSocket = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::quit);
    setHandler(&TerminationSignals::onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    handlerSocket = -1;
    delete m_notifier;
    close(m_sockets[0]);
    close(m_sockets[1]);
}

void TerminationSignals::onSignal(int)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up; nothing more to do then.
    [[maybe_unused]] const ssize_t written = write(handlerSocket, &byte, 1);
    errno = savedErrno;
}

void TerminationSignals::quit()
{
    char bytes[16];
    // Several signals may have left bytes; the non-blocking read ends the loop once the socket is
    // empty.
    while (read(m_sockets[1], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit(0);
}

} // namespace Dovrel
