/*
 * Pins down the text and JSON forms of the three login item enumerations and the mapping from
 * platform numbers to a status. Two helper templates walk allCases, so a case added to an
 * enumeration joins the round trips without a change here, while the spelled-out name lists have
 * to be edited with it. The slots share no state and may run in any order; those ending in _data
 * fill the table for the slot of the same name, which then runs once per row.
 */
#include "AshvarneLoginItem/LoginItemAction.h"
#include "AshvarneLoginItem/LoginItemNotice.h"
#include "AshvarneLoginItem/LoginItemStatus.h"

#include <QSet>
#include <QTest>

using namespace AshvarneLoginItem;
using namespace Qt::Literals::StringLiterals;

namespace {

template<typename E>
QStringList rawValuesOf()
{
    QStringList raws;
    for (const E value : allCases<E>())
        raws.append(rawValue(value));
    return raws;
}

// In QtTest's default mode a failed QCOMPARE returns from this helper only, not from the calling
// slot, so a failure for one enumeration does not stop the checks for the next.
template<typename E>
void checkRoundTrips()
{
    const QList<E> cases = allCases<E>();
    for (const E value : cases) {
        QCOMPARE(fromRawValue<E>(rawValue(value)), value);
        QCOMPARE(fromJson<E>(toJson(value)), value);
        QCOMPARE(toJson(value), QJsonValue(rawValue(value)));
    }
    // Equal values collapse in the set, so its size falls below the list's if allCases names a
    // case twice.
    QCOMPARE(QSet<E>(cases.cbegin(), cases.cend()).size(), cases.size());
}

} // namespace

class LoginItemValuesTests : public QObject {
    Q_OBJECT

private slots:
    void casesInOrderWithTheirNames()
    {
        QCOMPARE(rawValuesOf<LoginItemStatus>(),
                 QStringList({u"notRegistered"_s, u"enabled"_s, u"requiresApproval"_s, u"notFound"_s}));
        QCOMPARE(rawValuesOf<LoginItemAction>(), QStringList({u"register"_s, u"unregister"_s, u"nothing"_s}));
        QCOMPARE(rawValuesOf<LoginItemNotice>(), QStringList({u"willNotLaunch"_s, u"launchesAnyway"_s}));
    }

    void rawValuesAndJsonRoundTrip()
    {
        checkRoundTrips<LoginItemStatus>();
        checkRoundTrips<LoginItemAction>();
        checkRoundTrips<LoginItemNotice>();
    }

    void onlyTheExactNameGivesACase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << u"Enabled"_s;
        QTest::newRow("upper case") << u"REGISTER"_s;
        QTest::newRow("lower case") << u"willnotlaunch"_s;
        QTest::newRow("padded") << u" notFound"_s;
        QTest::newRow("trailing blank") << u"nothing "_s;
        QTest::newRow("empty") << QString();
    }

    void onlyTheExactNameGivesACase()
    {
        QFETCH(QString, text);
        QCOMPARE(fromRawValue<LoginItemStatus>(text), std::nullopt);
        QCOMPARE(fromRawValue<LoginItemAction>(text), std::nullopt);
        QCOMPARE(fromRawValue<LoginItemNotice>(text), std::nullopt);
        QCOMPARE(fromJson<LoginItemStatus>(QJsonValue(text)), std::nullopt);
    }

    void jsonOtherThanTextGivesNoCase()
    {
        QCOMPARE(fromJson<LoginItemStatus>(QJsonValue(1)), std::nullopt);
        QCOMPARE(fromJson<LoginItemNotice>(QJsonValue(QJsonValue::Null)), std::nullopt);
    }

    void platformValues_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<LoginItemStatus>("expected");
        QTest::newRow("0") << qint64(0) << LoginItemStatus::notRegistered;
        QTest::newRow("1") << qint64(1) << LoginItemStatus::enabled;
        QTest::newRow("2") << qint64(2) << LoginItemStatus::requiresApproval;
        QTest::newRow("3") << qint64(3) << LoginItemStatus::notFound;
        // Numbers outside 0 to 3 fall back to notRegistered.
        QTest::newRow("4") << qint64(4) << LoginItemStatus::notRegistered;
        QTest::newRow("-1") << qint64(-1) << LoginItemStatus::notRegistered;
        // The value is 4294967297, whose low 32 bits are 1: cutting it to an int before the
        // comparison would wrongly give enabled.
        QTest::newRow("beyond int") << (qint64(1) << 32 | 1) << LoginItemStatus::notRegistered;
    }

    void platformValues()
    {
        QFETCH(qint64, value);
        QFETCH(LoginItemStatus, expected);
        QCOMPARE(loginItemStatusFromPlatformValue(value), expected);
    }
};

QTEST_GUILESS_MAIN(LoginItemValuesTests)
#include "LoginItemValuesTests.moc"
