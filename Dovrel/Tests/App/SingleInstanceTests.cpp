/*
 * Checks that one copy of the program wins the claim and later ones are refused, first through a
 * name on a session bus and, without a bus, through a lock file. Copies are SingleInstance objects
 * within this one process, told apart by their bus connections. The private bus serves the whole
 * run, while init gives each test its own runtime directory, so no lock carries over.
 */
#include "Dovrel/App/SingleInstance.h"

#include "TestSupport/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using Dovrel::SingleInstance;

// Each copy of the program is a connection of its own to a private bus, or no connection at all.
class SingleInstanceTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void laterCopiesAskTheFirstToShowItself();
    void testRunsAndNormalRunsKeepApart_data();
    void testRunsAndNormalRunsKeepApart();
    void withoutABusTheLockKeepsOneCopy();
    void aLockThatCannotBeMadeLetsTheProgramRun();

private:
    QDBusConnection copy(const QString &name);
    QString lockFile() const { return m_runtime->filePath(u"dovrel.lock"_s); }

    TestSupport::PrivateSessionBus m_daemon;
    QStringList m_connections;
    std::optional<QTemporaryDir> m_runtime;
};

void SingleInstanceTests::initTestCase()
{
    m_daemon.start();
}

void SingleInstanceTests::cleanupTestCase()
{
    // Qt keeps a named connection open until it is disconnected by name, even when no
    // QDBusConnection object refers to it. This runs while m_daemon still exists.
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
}

void SingleInstanceTests::init()
{
    // emplace destroys the previous directory, and its files with it, before making the new one.
    m_runtime.emplace();
    QVERIFY(m_runtime->isValid());
    // Instances built with just a bool are given no lock path, so the runtime directory is
    // redirected as well.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

QDBusConnection SingleInstanceTests::copy(const QString &name)
{
    m_connections.append(name);
    // Names must differ between copies: connecting again under a known name returns the existing
    // connection, and two copies would become one.
    return QDBusConnection::connectToBus(m_daemon.address(), name);
}

void SingleInstanceTests::laterCopiesAskTheFirstToShowItself()
{
    auto first = std::make_unique<SingleInstance>(copy(u"first"_s), SingleInstance::serviceName, lockFile());
    QSignalSpy activations(first.get(), &SingleInstance::activationRequested);
    QVERIFY(first->claim());
    QCOMPARE(activations.count(), 0);

    SingleInstance second(copy(u"second"_s), SingleInstance::serviceName, lockFile());
    QVERIFY(!second.claim());
    // Checked without waiting, so the request must have reached the first copy by the time the
    // refused claim returns.
    QCOMPARE(activations.count(), 1);
    SingleInstance third(copy(u"third"_s), SingleInstance::serviceName, lockFile());
    QVERIFY(!third.claim());
    QCOMPARE(activations.count(), 2);

    // The name goes with the copy that held it.
    first.reset();
    // The second and third copies are still alive, so this also shows that a refused copy does not
    // wait in line for the name.
    SingleInstance fourth(copy(u"fourth"_s), SingleInstance::serviceName, lockFile());
    QVERIFY(fourth.claim());
}

void SingleInstanceTests::testRunsAndNormalRunsKeepApart_data()
{
    QTest::addColumn<bool>("onTheBus");
    QTest::newRow("names on the bus") << true;
    QTest::newRow("lock files") << false;
}

void SingleInstanceTests::testRunsAndNormalRunsKeepApart()
{
    QFETCH(bool, onTheBus);
    const auto bus = [&](const QString &name) { return onTheBus ? copy(name) : QDBusConnection(u"no bus"_s); };

    SingleInstance normal(bus(u"normal"_s), false);
    SingleInstance test(bus(u"test"_s), true);
    QVERIFY(normal.claim());
    QVERIFY(test.claim());
    // Both holders are still alive here, so each kind refuses a second copy of itself although it
    // let the other kind in.
    QVERIFY(!SingleInstance(bus(u"second normal"_s), false).claim());
    QVERIFY(!SingleInstance(bus(u"second test"_s), true).claim());
}

void SingleInstanceTests::withoutABusTheLockKeepsOneCopy()
{
    const QDBusConnection noBus(u"no bus"_s);
    auto first = std::make_unique<SingleInstance>(noBus, SingleInstance::serviceName, lockFile());
    QVERIFY(first->claim());
    QVERIFY(!SingleInstance(noBus, SingleInstance::serviceName, lockFile()).claim());

    first.reset();
    QVERIFY(SingleInstance(noBus, SingleInstance::serviceName, lockFile()).claim());
}

void SingleInstanceTests::aLockThatCannotBeMadeLetsTheProgramRun()
{
    // The folder is never created, so the lock file cannot be made. The claim still succeeds: a
    // failing lock must not stop the program from starting.
    const QString lockInAMissingFolder = m_runtime->filePath(u"gone/dovrel.lock"_s);
    QVERIFY(SingleInstance(QDBusConnection(u"no bus"_s), SingleInstance::serviceName, lockInAMissingFolder).claim());
}

QTEST_GUILESS_MAIN(SingleInstanceTests)
#include "SingleInstanceTests.moc"
