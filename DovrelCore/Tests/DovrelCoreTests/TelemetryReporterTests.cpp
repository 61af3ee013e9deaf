/*
 * Tests how a telemetry reporter passes signals on to its sink: the enabled switch, the heartbeat
 * with its request count, and the signals for changed settings. Most tests build a Reporting,
 * which joins a reporter to a recording sink and to a clock that moves only when told, then run
 * the reporter's coroutines through runTask and compare what the sink holds. The overlap test uses
 * a slower sink instead, so that two heartbeats can be in flight at once. Settings under
 * comparison start from the defaults and differ only in the fields a test sets.
 */
#include "DovrelCore/RecordingSink.h"
#include "DovrelCore/SettingName.h"
#include "DovrelCore/TelemetryReporter.h"

#include "TestSupport/TaskOutcome.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>

using namespace DovrelCore;
using namespace std::chrono_literals;

using SettingNames = QList<SettingName>;
// QTest::addColumn and QFETCH carry values through the meta-type system, so Settings has to be
// known there.
Q_DECLARE_METATYPE(DovrelCore::Settings)

namespace {

// The heartbeat interval in seconds, 24 * 3600. It is a double because advance() and
// heartbeatIfDue() are fed from it, as in day - 1.
constexpr double day = 86400;

// Stands still until advance() is called, so a test decides exactly when a heartbeat falls due.
// The reporter shares this object with the test, which is why moving it here also moves the
// reporter's time.
class SettableClock final : public Clock {
public:
    QDateTime current = QDateTime::fromString(QStringLiteral("2026-08-09T06:00:00Z"), Qt::ISODate);
    QDateTime now() const override { return current; }
    // Rounds to whole milliseconds, the resolution of QDateTime. A negative value turns the clock
    // back: advance(-3600) goes back one hour.
    void advance(double seconds) { current = current.addMSecs(qRound64(seconds * 1000)); }
};

// Records like RecordingSink, but each send takes a moment.
class SlowSink final : public TelemetrySink {
public:
    QList<Signal> received;

    QCoro::Task<void> send(Signal signal) override
    {
        // The wait comes before the append so that the caller is suspended with its send still
        // open. Without it the first heartbeat could be over before the second one starts.
        co_await QCoro::sleepFor(1ms);
        received.append(signal);
    }
};

// The reporter is initialised from sink and clock, and members are built in the order of their
// declaration, so both must stay above it. The reporter starts enabled.
struct Reporting {
    std::shared_ptr<SettableClock> clock = std::make_shared<SettableClock>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    TelemetryReporter reporter{sink, clock, true};

    // An outcome without a value counts as false, so a heartbeat task that failed looks the same
    // here as one that was not due.
    bool heartbeat(int connections = 1, const Settings &settings = Settings())
    {
        return TestSupport::runTask(reporter.heartbeatIfDue(connections, settings, day)).value.value_or(false);
    }
};

// Takes a plain function pointer, so only lambdas without captures can be passed. The result
// differs from the default settings in nothing but what the function assigns.
Settings changed(void (*change)(Settings &))
{
    Settings settings;
    change(settings);
    return settings;
}

} // namespace

class TelemetryReporterTests : public QObject {
    Q_OBJECT

private slots:
    // Signals recorded while the reporter is disabled are dropped, not held back: the menu signal
    // does not turn up once the reporter is enabled again.
    void recordsOnlyWhileEnabled()
    {
        Reporting r;
        TestSupport::runTask(r.reporter.record(Signal::appLaunched()));
        r.reporter.setEnabled(false);
        TestSupport::runTask(r.reporter.record(Signal::menuOpened()));
        r.reporter.setEnabled(true);
        TestSupport::runTask(r.reporter.record(Signal::settingsOpened()));

        QCOMPARE(r.sink->names(), (QStringList{QStringLiteral("com.ashvarne.app.launched"),
                                      QStringLiteral("com.ashvarne.settings.opened")}));
        r.sink->clear();
        QCOMPARE(r.sink->recordedSignals(), QList<Signal>{});
    }

    // The heartbeat carries buckets in place of the raw numbers: 11 requests become normal, 10
    // connections many, 15 minutes other and 100 percent hundred. The language is matched
    // regardless of case, so "DE" gives the tag de.
    void heartbeatCarriesBucketsOfTheSettings()
    {
        Reporting r;
        for (int i = 0; i < 11; ++i)
            r.reporter.countRequest();
        Settings settings;
        settings.language = QStringLiteral("DE");
        settings.manualOverrideMinutes = 15;
        settings.launchAtLogin = true;
        settings.showTrackInMenuBar = true;
        settings.automaticUpdates = false;
        settings.transferPenaltyPercent = 100;

        QVERIFY(r.heartbeat(10, settings));

        const QList<Signal> expected{Signal::dailyHeartbeat({ConnectionBucket::many, RequestBucket::normal,
            LanguageTag::de, MinutesBucket::other, true, true, false, PenaltyBucket::hundred})};
        QCOMPARE(r.sink->recordedSignals(), expected);
        // Sending also starts the request count afresh, here from 11 to 0.
        QCOMPARE(r.reporter.requestsSinceHeartbeat(), 0);
    }

    // The first heartbeat is due at once. After that the whole interval must have passed: nothing
    // at 86399 s, a heartbeat at 86400 s.
    void heartbeatFallsDueOncePerInterval()
    {
        Reporting r;
        QVERIFY(r.heartbeat());
        r.clock->advance(day - 1);
        QVERIFY(!r.heartbeat());
        r.clock->advance(1);
        QVERIFY(r.heartbeat());
        // With the clock an hour behind the last heartbeat the elapsed time is negative, which
        // must not count as due.
        r.clock->advance(-3600);
        QVERIFY(!r.heartbeat());
        QCOMPARE(r.sink->recordedSignals().size(), 2);
    }

    // A due heartbeat of a disabled reporter sends nothing and returns false, yet it uses up the
    // interval. Enabling the reporter an hour later therefore gives no heartbeat; the next one
    // comes 3600 + 82800 = 86400 s after the silent one.
    void disabledHeartbeatStillRestartsTheCount()
    {
        Reporting r;
        r.reporter.setEnabled(false);
        for (int i = 0; i < 5; ++i)
            r.reporter.countRequest();
        QCOMPARE(r.reporter.requestsSinceHeartbeat(), 5);

        QVERIFY(!r.heartbeat());
        QCOMPARE(r.reporter.requestsSinceHeartbeat(), 0);

        r.reporter.setEnabled(true);
        r.clock->advance(3600);
        QVERIFY(!r.heartbeat());
        r.clock->advance(day - 3600);
        QVERIFY(r.heartbeat());
        QCOMPARE(r.sink->recordedSignals().size(), 1);
        // The five requests counted while disabled were cleared by the silent heartbeat and must
        // not appear in the first one sent.
        QCOMPARE(r.sink->recordedSignals().first().payload().value(QStringLiteral("requestCount")), QStringLiteral("0"));
    }

    // QCoro tasks start running when called, so the first call is already waiting inside send()
    // when the second is made. The reporter has to note the heartbeat before it awaits the sink;
    // noting it afterwards would let both through.
    void secondHeartbeatDuringTheSendIsNotDue()
    {
        auto sink = std::make_shared<SlowSink>();
        TelemetryReporter reporter(sink, std::make_shared<SettableClock>(), true);

        auto first = reporter.heartbeatIfDue(1, Settings(), day);
        auto second = reporter.heartbeatIfDue(1, Settings(), day);

        QCOMPARE(TestSupport::runTask(std::move(second)).value, false);
        QCOMPARE(TestSupport::runTask(std::move(first)).value, true);
        QCOMPARE(sink->received.size(), 1);
    }

    void changesAreListedInCaseOrder_data()
    {
        QTest::addColumn<Settings>("from");
        QTest::addColumn<Settings>("to");
        QTest::addColumn<SettingNames>("expected");

        const Settings defaults;
        QTest::newRow("nothing") << defaults << defaults << SettingNames{};
        // No SettingName case stands for this field, so a change in it alone gives an empty list.
        QTest::newRow("first-run notice alone") << defaults
                                                << changed([](Settings &s) { s.hasSeenFirstRunNotice = true; })
                                                << SettingNames{};
        // The penalty is assigned before the language, but the result has to follow the order of
        // the SettingName cases, not that of the assignments.
        QTest::newRow("penalty and language") << defaults << changed([](Settings &s) {
            s.transferPenaltyPercent = 15;
            s.language = QStringLiteral("fr");
        }) << SettingNames{SettingName::language, SettingName::transferPenalty};
        // Each value must differ from its default, or its name would be missing from the result. A
        // new SettingName case makes this row fail until its field is changed here too.
        QTest::newRow("every field") << defaults << changed([](Settings &s) {
            s.locationOptIn = true;
            s.manualOverrideMinutes = 30;
            s.telemetryEnabled = false;
            s.automaticUpdates = false;
            s.launchAtLogin = true;
            s.showTrackInMenuBar = true;
            s.hasSeenFirstRunNotice = true;
            s.language = QStringLiteral("de");
            s.transferPenaltyPercent = 0;
        }) << allCases<SettingName>();
    }

    void changesAreListedInCaseOrder()
    {
        QFETCH(Settings, from);
        QFETCH(Settings, to);
        QFETCH(SettingNames, expected);

        QCOMPARE(settingChanges(from, to), expected);
    }

    // Two changed fields give two signals in case order. A signal names the setting and does not
    // carry its new value.
    void recordChangesSendsOneSignalPerChange()
    {
        Reporting r;
        const Settings before;
        const Settings after = changed([](Settings &s) {
            s.language = QStringLiteral("de");
            s.transferPenaltyPercent = 25;
        });

        TestSupport::runTask(r.reporter.recordChanges(before, after));

        const QList<Signal> expected{Signal::settingChanged(SettingName::language),
            Signal::settingChanged(SettingName::transferPenalty)};
        QCOMPARE(r.sink->recordedSignals(), expected);
    }

    // The switch is set before recordChanges() in both directions, and that order decides the
    // outcome: switching off leaves no trace because the reporter is already disabled, while
    // switching on is recorded because it is already enabled.
    void consentChangesAreRecordedOnlyWhenSwitchedOn()
    {
        Reporting r;
        const Settings on;
        const Settings off = changed([](Settings &s) { s.telemetryEnabled = false; });

        r.reporter.setEnabled(off.telemetryEnabled);
        TestSupport::runTask(r.reporter.recordChanges(on, off));
        QCOMPARE(r.sink->recordedSignals(), QList<Signal>{});

        r.reporter.setEnabled(on.telemetryEnabled);
        TestSupport::runTask(r.reporter.recordChanges(off, on));
        QCOMPARE(r.sink->recordedSignals(), QList<Signal>{Signal::settingChanged(SettingName::telemetry)});
    }
};

// Runs the tests on a QCoreApplication, which needs no display but still offers the event loop
// that the timer in SlowSink depends on.
QTEST_GUILESS_MAIN(TelemetryReporterTests)
#include "TelemetryReporterTests.moc"
