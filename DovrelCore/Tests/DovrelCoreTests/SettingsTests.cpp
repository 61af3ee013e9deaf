/*
 * Checks how Settings and its nested Activation are built, written to JSON and read back. The two
 * readers follow different rules: Settings::fromJson replaces an unusable value by its default and
 * fails only when the JSON is not an object, while Activation::fromJson gives nothing if its id or
 * end time is unusable. The tests share no state; the small helpers above the class only build the
 * values they compare.
 */
#include "DovrelCore/Settings.h"

#include <QTest>

using namespace DovrelCore;
using Json = nlohmann::ordered_json;

namespace {

// Reads an ISO time ending in Z. Qt::ISODate also takes a fraction of a second, which the tests
// with .250 and .500 need.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Changes the language alone, so that a comparison also proves that the other fields kept their
// defaults.
Settings withLanguage(const char *language)
{
    Settings settings;
    settings.language = QString::fromLatin1(language);
    return settings;
}

// Its JSON form is the same upper-case text without braces, which the expected strings below
// repeat.
const QUuid someID = QUuid::fromString(QStringLiteral("6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10"));

} // namespace

class SettingsTests : public QObject {
    Q_OBJECT

private slots:
    void defaultsAndFirstRun_data()
    {
        QTest::addColumn<QString>("systemLanguage");
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("fr");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("de");
        // A language without its own texts starts in English. The match is exact, so DE and de-CH
        // end up there as well, although Strings::resolvedLanguage would turn de-CH into de.
        QTest::newRow("it") << QStringLiteral("it") << QStringLiteral("en");
        QTest::newRow("DE") << QStringLiteral("DE") << QStringLiteral("en");
        QTest::newRow("de-CH") << QStringLiteral("de-CH") << QStringLiteral("en");
        QTest::newRow("empty") << QString() << QStringLiteral("en");
    }

    void defaultsAndFirstRun()
    {
        QFETCH(QString, systemLanguage);
        QFETCH(QString, language);
        // The arguments follow the order of the JSON keys: location, minutes, telemetry, updates,
        // login, track, notice, language, penalty. Five of them are neighbouring flags, so a swap
        // would still compile.
        const Settings expected(false, 10, true, true, false, false, false, language, 8);
        QCOMPARE(Settings::firstRun(systemLanguage), expected);
    }

    // The constructor holds the penalty between 0 and 100, so 101 becomes 100 and -1 becomes 0,
    // but it leaves the minutes at -5. A later assignment to the field bypasses this, and code
    // that assigns has to keep the range itself.
    void initialiserClampsThePenaltyAndAssignmentDoesNot()
    {
        QCOMPARE(Settings(false, 10, true, true, false, false, false, QStringLiteral("en"), 101).transferPenaltyPercent, 100);
        QCOMPARE(Settings(false, -5, true, true, false, false, false, QStringLiteral("en"), -1).transferPenaltyPercent, 0);
        QCOMPARE(Settings(false, -5, true, true, false, false, false, QStringLiteral("en"), -1).manualOverrideMinutes, -5);
        Settings settings;
        settings.transferPenaltyPercent = 101;
        QCOMPARE(settings.transferPenaltyPercent, 101);
    }

    void writingGivesAllKeysInOrder()
    {
        // The flags, numbers and language all differ from the first-run values above, so a key
        // that was written from a default would show.
        const Settings settings(true, 25, false, false, true, true, true, QStringLiteral("fr"), 15);
        // The text is compared as a whole, which makes the key order part of the check.
        // ordered_json keeps the order of insertion, whereas the plain json type would sort the
        // keys.
        QCOMPARE(QString::fromStdString(settings.toJson().dump()),
            QStringLiteral(R"({"locationOptIn":true,"manualOverrideMinutes":25,"telemetryEnabled":false,)"
                           R"("automaticUpdates":false,"launchAtLogin":true,"showTrackInMenuBar":true,)"
                           R"("hasSeenFirstRunNotice":true,"language":"fr","transferPenaltyPercent":15})"));
        QCOMPARE(Settings::fromJson(Json::parse(settings.toJson().dump())), settings);
        QCOMPARE(Settings::fromJson(Settings().toJson()), Settings());
    }

    void readingIsLenientPerKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Settings>("expected");

        Settings mixed;
        // The text "false" is not taken as a flag, so telemetry keeps its default, while the
        // number 250 is usable and is clamped to 100. One bad key does not spoil its neighbour.
        mixed.transferPenaltyPercent = 100;
        Settings negative;
        negative.transferPenaltyPercent = 0;
        // The penalty rises to 0 but the minutes stay at -5, the same as in the constructor.
        negative.manualOverrideMinutes = -5;
        Settings wholeFloats;
        wholeFloats.manualOverrideMinutes = 30;
        wholeFloats.transferPenaltyPercent = 50;
        Settings opted;
        opted.locationOptIn = true;
        opted.hasSeenFirstRunNotice = true;

        QTest::newRow("only language") << QByteArray(R"({"language":"de"})") << withLanguage("de");
        QTest::newRow("empty object") << QByteArray("{}") << Settings();
        QTest::newRow("empty language kept") << QByteArray(R"({"language":""})") << withLanguage("");
        QTest::newRow("unknown language kept") << QByteArray(R"({"language":"xx"})") << withLanguage("xx");
        QTest::newRow("language null or number")
            << QByteArray(R"({"language":null,"telemetryEnabled":null})") << Settings();
        QTest::newRow("string flag and penalty above range")
            << QByteArray(R"({"telemetryEnabled":"false","transferPenaltyPercent":250})") << mixed;
        QTest::newRow("negative values")
            << QByteArray(R"({"transferPenaltyPercent":-5,"manualOverrideMinutes":-5})") << negative;
        // 30.0 and 50.0 have no fraction and are accepted as 30 and 50. The 2.5 in the next row is
        // not rounded but dropped in favour of the default.
        QTest::newRow("integral floats") << QByteArray(R"({"manualOverrideMinutes":30.0,"transferPenaltyPercent":50.0})")
                                         << wholeFloats;
        QTest::newRow("fractions, numbers as flags, flags as numbers")
            << QByteArray(R"({"manualOverrideMinutes":2.5,"automaticUpdates":0,"transferPenaltyPercent":true})") << Settings();
        // 99999999999 is above 2147483647, the largest 32-bit int. It is neither cut off nor
        // clamped, and the default stays.
        QTest::newRow("minutes beyond int") << QByteArray(R"({"manualOverrideMinutes":99999999999})") << Settings();
        // This number does not fit 64 bits either, so the parser holds it as a floating-point
        // value. It gives the default, unlike 250, which is clamped to 100.
        QTest::newRow("penalty beyond any integer") << QByteArray(R"({"transferPenaltyPercent":99999999999999999999})") << Settings();
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"locationOptIn":true,"theme":"dark","hasSeenFirstRunNotice":true})")
                                              << opted;
    }

    void readingIsLenientPerKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(Settings, expected);
        QCOMPARE(Settings::fromJson(Json::parse(json.constData())), expected);
    }

    // These are valid JSON but not objects. The empty result lets a caller tell them from an empty
    // object, which gives the defaults.
    void readingANonObjectFails()
    {
        QCOMPARE(Settings::fromJson(Json::parse("[]")), std::nullopt);
        QCOMPARE(Settings::fromJson(Json::parse("8")), std::nullopt);
        QCOMPARE(Settings::fromJson(Json::parse("null")), std::nullopt);
    }

    void activationPinsUntilItsEnd()
    {
        const QDateTime end = utc("2026-08-09T12:40:00Z");
        const Settings::Activation manual { someID, end };
        // The end itself no longer counts: one second before it the activation is pinned, at that
        // moment it is not.
        QVERIFY(!manual.isPinned(end));
        QVERIFY(manual.isPinned(end.addSecs(-1)));
        QVERIFY(!manual.isPinned(end.addSecs(1)));
        // Without an end there is no pin at all, however early the time asked about.
        QVERIFY(!(Settings::Activation { someID, std::nullopt }).isPinned(end.addYears(-10)));
    }

    void activationJsonCountsSecondsFrom2001()
    {
        // Ten minutes after the start of 2001 in UTC is 600 seconds. A whole count is written as
        // 600, not 600.0.
        const Settings::Activation manual { someID, utc("2001-01-01T00:10:00Z") };
        QCOMPARE(QString::fromStdString(manual.toJson().dump()),
            QStringLiteral(R"({"connectionID":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10","manualUntil":600})"));
        // A missing end leaves the key out instead of writing null, though null is accepted when
        // reading.
        QCOMPARE(QString::fromStdString((Settings::Activation { someID, std::nullopt }).toJson().dump()),
            QStringLiteral(R"({"connectionID":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10"})"));

        // A quarter of a second has to survive being written as a number and parsed again, or the
        // two values would not be equal.
        const Settings::Activation fraction { someID, utc("2026-08-09T12:40:00.250Z") };
        QCOMPARE(Settings::Activation::fromJson(Json::parse(fraction.toJson().dump())), fraction);
        // Half a second before 2001 is -0.5, so times before the starting point are valid. The id
        // is in lower case here and still equals someID.
        QCOMPARE(Settings::Activation::fromJson(Json::parse(
                     R"({"connectionID":"6f1c3a52-1b9e-4c47-9d4f-2a8b3c7e5d10","manualUntil":-0.5})")),
            (Settings::Activation { someID, utc("2000-12-31T23:59:59.500Z") }));
    }

    void activationReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("null until") << QByteArray(R"({"connectionID":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10","manualUntil":null})") << true;
        QTest::newRow("no id") << QByteArray(R"({"manualUntil":600})") << false;
        QTest::newRow("id not a uuid") << QByteArray(R"({"connectionID":"first"})") << false;
        QTest::newRow("until a text") << QByteArray(R"({"connectionID":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10","manualUntil":"600"})") << false;
        // 1e300 is a valid JSON number but far beyond any date that QDateTime can hold, so the
        // whole activation is refused.
        QTest::newRow("until out of range") << QByteArray(R"({"connectionID":"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10","manualUntil":1e300})") << false;
        QTest::newRow("an array") << QByteArray("[]") << false;
    }

    void activationReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(Settings::Activation::fromJson(Json::parse(json.constData())).has_value(), readable);
    }
};

QTEST_GUILESS_MAIN(SettingsTests)
#include "SettingsTests.moc"
