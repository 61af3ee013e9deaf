/*
 * Sends signals through the sink and inspects what the process-wide client posts to a local
 * server. The client accepts only one configuration per process, so initTestCase sets it for all
 * tests and each test begins by clearing the recorded requests. The tests wait for the server to
 * receive the signals, since a finished send() only means they were queued.
 */
#include "DovrelAnalytics/AnalyticsSink.h"

#include "DovrelAnalytics/AnalyticsClient.h"
#include "PostedSignals.h"
#include "TestSupport/TaskOutcome.h"

#include <QTest>

using DovrelAnalytics::AnalyticsClient;
using DovrelAnalytics::AnalyticsSink;
using DovrelCore::Signal;
using Json = nlohmann::json;

// The shared client starts once per process, so every test here shares the one started in initTestCase.
class AnalyticsSinkTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any signal is sent, so that nothing goes to the default endpoint.
        QVERIFY(AnalyticsClient::shared().setEndpoint(server.url()));
        // Constructing the sink is what starts the shared client, so it is delayed until here
        // instead of happening with the test object.
        sink.emplace(QStringLiteral("dovrel-test"), true);
        QCOMPARE(AnalyticsClient::shared().configuration(), AnalyticsClient::Configuration({QStringLiteral("dovrel-test"), true}));
    }

    void init() { server.clearRequests(); }

    void handsNamesAndPayloadsOverUnchanged()
    {
        const Signal heartbeat = Signal::dailyHeartbeat({DovrelCore::ConnectionBucket::two,
                                                         DovrelCore::RequestBucket::veryHeavy,
                                                         DovrelCore::LanguageTag::de,
                                                         DovrelCore::MinutesBucket::other,
                                                         true,
                                                         false,
                                                         true,
                                                         DovrelCore::PenaltyBucket::eight});
        for (const Signal &signal : {Signal::menuOpened(),
                                     Signal::settingChanged(DovrelCore::SettingName::overrideMinutes),
                                     Signal::ojpRateLimited(),
                                     heartbeat}) {
            QVERIFY(TestSupport::runTask(sink->send(signal)).finished);
        }
        QTRY_COMPARE(postedSignals(server).size(), 4u);

        Json posted = postedSignals(server);
        // The shared client runs on the system clock, so the time cannot be predicted. Only its
        // UTC suffix is checked, and then it is removed so the rest can be compared exactly.
        for (Json &entry : posted) {
            QVERIFY(entry.at("time").get<std::string>().ends_with('Z'));
            entry.erase("time");
        }
        const auto expected = [](const char *name, const Json &parameters) {
            return Json{{"appID", "dovrel-test"}, {"name", name}, {"parameters", parameters}, {"isTestMode", true}};
        };
        // The order is that of sending, as the queue keeps it. Every heartbeat value arrives as
        // text: the bucket two becomes "2", veryHeavy becomes "100+" and the three booleans become
        // "true", "false" and "true".
        const Json expectedSignals = {
            expected("com.ashvarne.menu.opened", Json::object()),
            expected("com.ashvarne.settings.changed", {{"setting", "overrideMinutes"}}),
            expected("com.ashvarne.ojp.rate_limited", Json::object()),
            expected("com.ashvarne.daily.heartbeat",
                     {{"connectionCount", "2"},
                      {"requestCount", "100+"},
                      {"language", "de"},
                      {"overrideMinutes", "other"},
                      {"launchAtLogin", "true"},
                      {"showsTrack", "false"},
                      {"automaticUpdates", "true"},
                      {"transferPenalty", "8"}}),
        };
        QCOMPARE(QString::fromStdString(posted.dump()), QString::fromStdString(expectedSignals.dump()));
    }

    void aLaterSinkKeepsTheFirstConfiguration()
    {
        // Its constructor calls start() again, which is refused, so its signal goes out under the
        // first identifier and still in test mode.
        AnalyticsSink later(QStringLiteral("other-app"), false);
        QVERIFY(TestSupport::runTask(later.send(Signal::appLaunched())).finished);
        QTRY_COMPARE(postedSignals(server).size(), 1u);

        const Json posted = postedSignals(server).at(0);
        QCOMPARE(QString::fromStdString(posted.at("appID").get<std::string>()), QStringLiteral("dovrel-test"));
        QCOMPARE(posted.at("isTestMode").get<bool>(), true);
    }

private:
    // Declared before the sink and kept for the whole run, because the shared client holds this
    // server's address across tests.
    TestSupport::LocalHttpServer server{QStringLiteral("/signals")};
    std::optional<AnalyticsSink> sink;
};

QTEST_GUILESS_MAIN(AnalyticsSinkTests)
#include "AnalyticsSinkTests.moc"
