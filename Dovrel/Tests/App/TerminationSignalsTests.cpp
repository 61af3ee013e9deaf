/*
 * Raises SIGTERM and SIGINT in the test process and checks that a TerminationSignals object turns
 * them into an event loop ending with code 0, and that default handling returns once the object is
 * destroyed.
 */
#include "Dovrel/App/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <csignal>

using Dovrel::TerminationSignals;

class TerminationSignalsTests : public QObject {
    Q_OBJECT

private slots:
    void endTheEventLoopWithSuccess_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void endTheEventLoopWithSuccess()
    {
        QFETCH(int, signal);
        {
            const TerminationSignals termination;
            // The timer fires once exec is running, so there is a loop to end.
            QTimer::singleShot(0, [signal] { std::raise(signal); });
            // A signal that was not caught would end this test process.
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        struct sigaction restored = {};
        // A null new action makes sigaction only read the current one.
        QCOMPARE(sigaction(signal, nullptr, &restored), 0);
        QVERIFY(restored.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTests)
#include "TerminationSignalsTests.moc"
