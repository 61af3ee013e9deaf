/*
 * Runs dbus-daemon as a child process, reads the address it prints and exports it to this
 * process's environment.
 */
#include "TestSupport/PrivateSessionBus.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace TestSupport {

PrivateSessionBus::~PrivateSessionBus()
{
    if (daemon.state() == QProcess::NotRunning)
        return;
    daemon.terminate();
    // The daemon gets five seconds to end by itself before it is killed.
    if (!daemon.waitForFinished(5000))
        daemon.kill();
}

void PrivateSessionBus::start()
{
    const QString program = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (program.isEmpty())
        QSKIP("dbus-daemon is not installed");

    daemon.start(program, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
    QVERIFY(daemon.waitForStarted());
    // The output may arrive in parts, so this waits until a whole line can be read.
    while (!daemon.canReadLine())
        QVERIFY2(daemon.waitForReadyRead(10000), "the private bus gave no address");
    busAddress = QString::fromUtf8(daemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
}

} // namespace TestSupport
