/*
 * Checks that a fixed clock repeats its instant while real time passes and that the system clock
 * gives the current time in UTC.
 */
#include "DovrelCore/Clock.h"

#include <QTest>

using namespace DovrelCore;

class ClockTests : public QObject {
    Q_OBJECT

private slots:
    void fixedClockNeverAdvances()
    {
        const auto instant = QDateTime::fromString(QStringLiteral("2026-08-09T20:00:00Z"), Qt::ISODate);
        const FixedClock clock(instant);
        QCOMPARE(clock.now(), instant);
        QTest::qWait(5);
        QCOMPARE(clock.now(), instant);
    }

    void systemClockReadsTheSystemTimeInUtc()
    {
        const SystemClock clock;
        const auto before = QDateTime::currentDateTimeUtc();
        const auto now = clock.now();
        // Two readings within the same millisecond are equal, so equality has to pass.
        QVERIFY(now >= before);
        QCOMPARE(now.timeSpec(), Qt::UTC);
    }
};

QTEST_GUILESS_MAIN(ClockTests)
#include "ClockTests.moc"
