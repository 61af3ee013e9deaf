/*
 * Checks a login item whose starting status comes from an optional text and whose second
 * constructor argument makes it refuse changes. An accepting item moves to enabled or
 * notRegistered whatever it started from; a refusing one throws and keeps its status. Each test
 * builds its own items, so nothing carries over between rows.
 */
#include "AshvarneLoginItem/ScriptedLoginItem.h"

#include <QTest>

using namespace AshvarneLoginItem;
using namespace Qt::Literals::StringLiterals;

using OptionalText = std::optional<QString>;

class ScriptedLoginItemTests : public QObject {
    Q_OBJECT

private slots:
    void startsFromTheScriptedText_data()
    {
        QTest::addColumn<OptionalText>("scripted");
        QTest::addColumn<LoginItemStatus>("expected");
        QTest::newRow("absent") << OptionalText() << LoginItemStatus::notRegistered;
        QTest::newRow("enabled") << OptionalText(u"enabled"_s) << LoginItemStatus::enabled;
        QTest::newRow("requiresApproval") << OptionalText(u"requiresApproval"_s) << LoginItemStatus::requiresApproval;
        QTest::newRow("notFound") << OptionalText(u"notFound"_s) << LoginItemStatus::notFound;
        QTest::newRow("capital E") << OptionalText(u"Enabled"_s) << LoginItemStatus::notRegistered;
        // A text that is present but empty names no case and falls back like an absent one.
        QTest::newRow("empty") << OptionalText(QString()) << LoginItemStatus::notRegistered;
        // Platform numbers are not read here: the text 1 gives notRegistered, although
        // loginItemStatusFromPlatformValue turns the number 1 into enabled.
        QTest::newRow("platform number") << OptionalText(u"1"_s) << LoginItemStatus::notRegistered;
    }

    void startsFromTheScriptedText()
    {
        QFETCH(OptionalText, scripted);
        QFETCH(LoginItemStatus, expected);
        QCOMPARE(ScriptedLoginItem(scripted, false).status(), expected);
    }

    void changesFollowRegisterAndUnregister_data()
    {
        QTest::addColumn<QString>("scripted");
        // The starting points include the status a change leads to, so registering an enabled item
        // must succeed too.
        for (const auto status : allCases<LoginItemStatus>())
            QTest::newRow(qPrintable(rawValue(status))) << rawValue(status);
    }

    void changesFollowRegisterAndUnregister()
    {
        QFETCH(QString, scripted);

        ScriptedLoginItem registering(scripted, false);
        registering.registerItem();
        QCOMPARE(registering.status(), LoginItemStatus::enabled);

        ScriptedLoginItem unregistering(scripted, false);
        unregistering.unregisterItem();
        QCOMPARE(unregistering.status(), LoginItemStatus::notRegistered);
    }

    void aRefusingItemChangesNothing_data()
    {
        // Both tests fetch the same column, so one function fills the rows for both.
        changesFollowRegisterAndUnregister_data();
    }

    void aRefusingItemChangesNothing()
    {
        QFETCH(QString, scripted);
        ScriptedLoginItem item(scripted, true);
        const LoginItemStatus before = item.status();

        QVERIFY_THROWS_EXCEPTION(ScriptedLoginItem::Refused, item.registerItem());
        // A status changed before the throw would show here.
        QCOMPARE(item.status(), before);
        QVERIFY_THROWS_EXCEPTION(ScriptedLoginItem::Refused, item.unregisterItem());
        QCOMPARE(item.status(), before);
    }

    void theRefusalDescribesItself()
    {
        const ScriptedLoginItem::Refused refused;
        QCOMPARE(refused.description(), u"scripted refusal (\u2026_LOGINITEM_REFUSES)"_s);
        // The ellipsis takes 3 bytes in UTF-8, so 38 characters make 40 bytes.
        QCOMPARE(refused.description().toUtf8().size(), 40);
        QCOMPARE(QByteArray(refused.what()), refused.description().toUtf8());
    }
};

QTEST_GUILESS_MAIN(ScriptedLoginItemTests)
#include "ScriptedLoginItemTests.moc"
