/*
 * Checks the signals that carry usage counts: how exact numbers and languages become coarse
 * buckets, how the cases of an enum map to text and back, and which name and payload a signal ends
 * up with. The buckets feed the heartbeat, whose payload holds the text from rawValue() rather
 * than the exact figures. Signals are compared by their case together with their payload.
 */
#include "DovrelCore/Signal.h"

#include <QTest>

using namespace DovrelCore;

using Payload = QMap<QString, QString>;
// Lets Signal be stored in a test column. The macro has to stand outside any namespace, hence the
// full name of the type.
Q_DECLARE_METATYPE(DovrelCore::Signal)

namespace {

// The fields are filled by position, so the order must follow the struct: connections, requests,
// language, minutes, login, track, updates, penalty. The payload expected further down shows the
// same values under their keys, with normal as 11-30.
Signal::DailyHeartbeat sampleHeartbeat()
{
    return {ConnectionBucket::two, RequestBucket::normal,  LanguageTag::de, MinutesBucket::other,
            true,                  false,                  true,            PenaltyBucket::eight};
}

// Turns each case into text and back and requires the same case again. The list of seen texts also
// catches a text that two cases share. An enum without cases would pass, so the number of cases
// needs its own check where it matters.
template<typename E>
bool rawValuesLookUpTheirOwnCase()
{
    QStringList seen;
    for (const E value : allCases<E>()) {
        if (fromRawValue<E>(rawValue(value)) != value || seen.contains(rawValue(value)))
            return false;
        seen.append(rawValue(value));
    }
    return true;
}

} // namespace

class SignalTests : public QObject {
    Q_OBJECT

private slots:
    void bucketsFollowTheirRules_data()
    {
        // The rows call the bucket functions while the table is built and store only the text.
        // That way functions with different enum types fit into one column.
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("expected");

        // A negative count is treated like 0 instead of getting a bucket of its own.
        QTest::newRow("connections -1") << rawValue(connectionBucket(-1)) << QStringLiteral("0");
        QTest::newRow("connections 0") << rawValue(connectionBucket(0)) << QStringLiteral("0");
        QTest::newRow("connections 2") << rawValue(connectionBucket(2)) << QStringLiteral("2");
        // The rows sit on both edges of a range: 3 and 5 share a bucket, and 6 begins the next. An
        // edge moved by one would fail here.
        QTest::newRow("connections 3") << rawValue(connectionBucket(3)) << QStringLiteral("3-5");
        QTest::newRow("connections 5") << rawValue(connectionBucket(5)) << QStringLiteral("3-5");
        QTest::newRow("connections 6") << rawValue(connectionBucket(6)) << QStringLiteral("6-10");
        QTest::newRow("connections 10") << rawValue(connectionBucket(10)) << QStringLiteral("6-10");
        QTest::newRow("requests 0") << rawValue(requestBucket(0)) << QStringLiteral("0");
        QTest::newRow("requests 1") << rawValue(requestBucket(1)) << QStringLiteral("1-10");
        QTest::newRow("requests 10") << rawValue(requestBucket(10)) << QStringLiteral("1-10");
        QTest::newRow("requests 11") << rawValue(requestBucket(11)) << QStringLiteral("11-30");
        QTest::newRow("requests 30") << rawValue(requestBucket(30)) << QStringLiteral("11-30");
        QTest::newRow("requests 31") << rawValue(requestBucket(31)) << QStringLiteral("31-100");
        // Exactly 100 still belongs to 31-100; the bucket named 100+ begins at 101.
        QTest::newRow("requests 100") << rawValue(requestBucket(100)) << QStringLiteral("31-100");
        QTest::newRow("requests 101") << rawValue(requestBucket(101)) << QStringLiteral("100+");
        QTest::newRow("minutes 5") << rawValue(minutesBucket(5)) << QStringLiteral("5");
        // Minutes are matched one by one and not by range: 15 lies between 5 and 60 but becomes
        // other, and so does -10.
        QTest::newRow("minutes 15") << rawValue(minutesBucket(15)) << QStringLiteral("other");
        QTest::newRow("minutes 60") << rawValue(minutesBucket(60)) << QStringLiteral("60");
        QTest::newRow("minutes -10") << rawValue(minutesBucket(-10)) << QStringLiteral("other");
        QTest::newRow("penalty 0") << rawValue(penaltyBucket(0)) << QStringLiteral("0");
        QTest::newRow("penalty 8") << rawValue(penaltyBucket(8)) << QStringLiteral("8");
        // The penalty is also matched by exact value, so 10 is not drawn to the nearby 8.
        QTest::newRow("penalty 10") << rawValue(penaltyBucket(10)) << QStringLiteral("other");
        QTest::newRow("penalty 100") << rawValue(penaltyBucket(100)) << QStringLiteral("100");
        QTest::newRow("language fr") << rawValue(languageTag(QStringLiteral("fr"))) << QStringLiteral("fr");
        // Case is ignored when a language is sorted into a tag. Looking up the raw value DE,
        // tested below, finds nothing.
        QTest::newRow("language DE") << rawValue(languageTag(QStringLiteral("DE"))) << QStringLiteral("de");
        QTest::newRow("language it") << rawValue(languageTag(QStringLiteral("it"))) << QStringLiteral("other");
        QTest::newRow("language empty") << rawValue(languageTag(QString())) << QStringLiteral("other");
    }

    void bucketsFollowTheirRules()
    {
        QFETCH(QString, bucket);
        QFETCH(QString, expected);
        QCOMPARE(bucket, expected);
    }

    void rawValuesLookUpTheirCase()
    {
        QVERIFY(rawValuesLookUpTheirOwnCase<ConnectionBucket>());
        QVERIFY(rawValuesLookUpTheirOwnCase<RequestBucket>());
        QVERIFY(rawValuesLookUpTheirOwnCase<MinutesBucket>());
        QVERIFY(rawValuesLookUpTheirOwnCase<PenaltyBucket>());
        QVERIFY(rawValuesLookUpTheirOwnCase<LanguageTag>());
        QVERIFY(rawValuesLookUpTheirOwnCase<SettingName>());
        // The check above walks over allCases and cannot notice a setting missing from it, so the
        // size is fixed here. A new setting has to change this number.
        QCOMPARE(allCases<SettingName>().size(), 8);
        QCOMPARE(rawValue(SettingName::overrideMinutes), QStringLiteral("overrideMinutes"));
        // fromRawValue is a strict lookup and not a bucket function: 7 gives nothing here, where
        // penaltyBucket sorts an unlisted number such as 10 into other.
        QCOMPARE(fromRawValue<PenaltyBucket>(QStringLiteral("7")), std::nullopt);
        QCOMPARE(fromRawValue<LanguageTag>(QStringLiteral("DE")), std::nullopt);
    }

    void signalsHaveNamesAndPayloads_data()
    {
        QTest::addColumn<Signal>("signal");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Payload>("payload");

        // All values are text, including the flags, which become "true" and "false". The whole map
        // is compared, so an extra key would fail as well as a missing one.
        QTest::newRow("heartbeat") << Signal::dailyHeartbeat(sampleHeartbeat())
                                   << QStringLiteral("com.ashvarne.daily.heartbeat")
                                   << Payload{{QStringLiteral("connectionCount"), QStringLiteral("2")},
                                              {QStringLiteral("requestCount"), QStringLiteral("11-30")},
                                              {QStringLiteral("language"), QStringLiteral("de")},
                                              {QStringLiteral("overrideMinutes"), QStringLiteral("other")},
                                              {QStringLiteral("launchAtLogin"), QStringLiteral("true")},
                                              {QStringLiteral("showsTrack"), QStringLiteral("false")},
                                              {QStringLiteral("automaticUpdates"), QStringLiteral("true")},
                                              {QStringLiteral("transferPenalty"), QStringLiteral("8")}};
        QTest::newRow("setting changed") << Signal::settingChanged(SettingName::overrideMinutes)
                                         << QStringLiteral("com.ashvarne.settings.changed")
                                         << Payload{{QStringLiteral("setting"), QStringLiteral("overrideMinutes")}};
        // The signals from here on carry an empty payload, so the name alone tells them apart.
        QTest::newRow("app launched") << Signal::appLaunched() << QStringLiteral("com.ashvarne.app.launched")
                                      << Payload{};
        QTest::newRow("menu opened") << Signal::menuOpened() << QStringLiteral("com.ashvarne.menu.opened")
                                     << Payload{};
        QTest::newRow("settings opened") << Signal::settingsOpened()
                                         << QStringLiteral("com.ashvarne.settings.opened") << Payload{};
        QTest::newRow("rate limited") << Signal::ojpRateLimited() << QStringLiteral("com.ashvarne.ojp.rate_limited")
                                      << Payload{};
    }

    void signalsHaveNamesAndPayloads()
    {
        QFETCH(Signal, signal);
        QFETCH(QString, name);
        // QFETCH is a macro, and the comma in QMap<QString, QString> would split the type into two
        // arguments. The alias Payload avoids that.
        QFETCH(Payload, payload);

        QCOMPARE(signal.name(), name);
        // The dot is part of the check, so a name that merely begins with the same letters as the
        // namespace does not pass.
        QVERIFY(name.startsWith(Signal::namespaceName() + QLatin1Char('.')));
        QCOMPARE(signal.payload(), payload);
    }

    void signalsCompareCaseAndPayload()
    {
        auto otherHeartbeat = sampleHeartbeat();
        // The sample has false here, so the two heartbeats differ in this one field and the
        // inequality below depends on it.
        otherHeartbeat.showsTrack = true;

        QCOMPARE(Signal::dailyHeartbeat(sampleHeartbeat()), Signal::dailyHeartbeat(sampleHeartbeat()));
        QVERIFY(Signal::dailyHeartbeat(sampleHeartbeat()) != Signal::dailyHeartbeat(otherHeartbeat));
        // Both sides have the same name and differ in the payload; in the line after it the
        // payloads are equally empty and the case differs.
        QVERIFY(Signal::settingChanged(SettingName::language) != Signal::settingChanged(SettingName::location));
        QVERIFY(Signal::menuOpened() != Signal::settingsOpened());
    }
};

QTEST_GUILESS_MAIN(SignalTests)
#include "SignalTests.moc"
