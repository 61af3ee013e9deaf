#include "AshvarneLoginItem/LoginItem.h"
#include "AshvarneLoginItem/LoginItemError.h"
#include "AshvarneLoginItem/LoginItemReconciler.h"
#include "AshvarneLoginItem/ScriptedLoginItem.h"

#include <QTest>

using namespace AshvarneLoginItem;
using namespace Qt::Literals::StringLiterals;

using OptionalNotice = std::optional<LoginItemNotice>;
using OptionalText = std::optional<QString>;

namespace {

// A registration that records every call; a change fails with `failure` when one is set.
class RecordingService final : public LoginItemService {
public:
    // Keeps a reference to the caller's list, because the service itself disappears into
    // LoginItem's unique_ptr. The list must therefore outlive the item, and the tests declare it
    // first.
    RecordingService(LoginItemStatus status, OptionalText failure, QStringList &calls)
        : current(status)
        , failure(std::move(failure))
        , calls(calls)
    {
    }

    // Can append although it is const, since the list is held by reference and is not part of the
    // object's own state.
    LoginItemStatus status() const override
    {
        calls.append(u"status"_s);
        return current;
    }

    void registerItem() override { change(u"register"_s, LoginItemStatus::enabled); }
    void unregisterItem() override { change(u"unregister"_s, LoginItemStatus::notRegistered); }

private:
    void change(const QString &call, LoginItemStatus after)
    {
        // Recorded before the failure check, so a refused attempt shows up in the list as well.
        calls.append(call);
        if (failure)
            throw LoginItemError(*failure);
        // Skipped when the change throws, so the next status() still returns the old value.
        current = after;
    }

    LoginItemStatus current;
    const OptionalText failure;
    QStringList &calls;
};

// Shared by the handler and the tests; it lives at namespace scope because a message handler is a
// plain function without a context of its own.
QStringList loggedLines;

// Receives the finished message after formatting, which lets the tests see what became of percent
// signs.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines.append(message);
}

} // namespace

class LoginItemTests : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test function and every data row, so no line carries over from
    // one row to the next.
    void init()
    {
        loggedLines.clear();
        qInstallMessageHandler(recordMessage);
    }

    // A null handler restores Qt's default one, so messages between tests are not collected.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void applyActsOnlyWhenTheStatusDisagrees_data()
    {
        QTest::addColumn<bool>("desired");
        QTest::addColumn<LoginItemStatus>("status");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<LoginItemStatus>("result");

        // The three call sequences apply() can produce: a single read when nothing has to change,
        // otherwise a read, the change and a second read.
        const QStringList readOnly{u"status"_s};
        const QStringList registering{u"status"_s, u"register"_s, u"status"_s};
        const QStringList unregistering{u"status"_s, u"unregister"_s, u"status"_s};
        QTest::newRow("wanted, not registered")
            << true << LoginItemStatus::notRegistered << registering << LoginItemStatus::enabled;
        QTest::newRow("wanted, enabled") << true << LoginItemStatus::enabled << readOnly << LoginItemStatus::enabled;
        // Registering again would not grant the approval, so the status is only read and comes
        // back unchanged.
        QTest::newRow("wanted, requires approval")
            << true << LoginItemStatus::requiresApproval << readOnly << LoginItemStatus::requiresApproval;
        // The result is enabled because change() sets that status after a successful registration.
        QTest::newRow("wanted, not found") << true << LoginItemStatus::notFound << registering << LoginItemStatus::enabled;
        QTest::newRow("not wanted, not registered")
            << false << LoginItemStatus::notRegistered << readOnly << LoginItemStatus::notRegistered;
        QTest::newRow("not wanted, enabled")
            << false << LoginItemStatus::enabled << unregistering << LoginItemStatus::notRegistered;
        QTest::newRow("not wanted, requires approval")
            << false << LoginItemStatus::requiresApproval << unregistering << LoginItemStatus::notRegistered;
        QTest::newRow("not wanted, not found")
            << false << LoginItemStatus::notFound << readOnly << LoginItemStatus::notFound;
    }

    // Compares the result, the calls and the log, so a needless change or a missing second read
    // fails even when the returned status is right.
    void applyActsOnlyWhenTheStatusDisagrees()
    {
        QFETCH(bool, desired);
        QFETCH(LoginItemStatus, status);
        QFETCH(QStringList, calls);
        QFETCH(LoginItemStatus, result);

        QStringList made;
        const LoginItem item(std::make_unique<RecordingService>(status, std::nullopt, made), u"Dovrel"_s);

        QCOMPARE(item.apply(desired), result);
        QCOMPARE(made, calls);
        // A change that succeeds must log nothing.
        QCOMPARE(loggedLines, QStringList());
    }

    void aFailedChangeIsLoggedOnceAndTheStatusReadAgain_data()
    {
        QTest::addColumn<bool>("desired");
        QTest::addColumn<LoginItemStatus>("status");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("line");

        // The starting statuses in this table all disagree with the wish; otherwise apply() would
        // return early and never reach the failure.
        QTest::newRow("register") << true << LoginItemStatus::notFound << u"Dovrel"_s << u"no permission"_s
                                  << QStringList{u"status"_s, u"register"_s, u"status"_s}
                                  << u"Dovrel: login item register failed \u2014 no permission"_s;
        QTest::newRow("unregister") << false << LoginItemStatus::requiresApproval << u"Dovrel"_s << u"busy"_s
                                    << QStringList{u"status"_s, u"unregister"_s, u"status"_s}
                                    << u"Dovrel: login item unregister failed \u2014 busy"_s;
        // Percent signs in both the name and the reason must arrive unaltered. If the line were
        // used as the format, %s and %d would ask for arguments that are not there.
        QTest::newRow("percent signs") << true << LoginItemStatus::notRegistered << u"Dov%srel 100%"_s
                                       << u"disk %n%d full %%"_s
                                       << QStringList{u"status"_s, u"register"_s, u"status"_s}
                                       << u"Dov%srel 100%: login item register failed \u2014 disk %n%d full %%"_s;
    }

    void aFailedChangeIsLoggedOnceAndTheStatusReadAgain()
    {
        QFETCH(bool, desired);
        QFETCH(LoginItemStatus, status);
        QFETCH(QString, appName);
        QFETCH(QString, failure);
        QFETCH(QStringList, calls);
        QFETCH(QString, line);

        QStringList made;
        const LoginItem item(std::make_unique<RecordingService>(status, failure, made), appName);

        // The change failed, so the status read afterwards equals the initial one. An exception
        // escaping from apply() would also fail the test here.
        QCOMPARE(item.apply(desired), status);
        QCOMPARE(made, calls);
        // Comparing with a list of one line also rules out a second report of the same failure.
        QCOMPARE(loggedLines, QStringList{line});
    }

    // Starts from notFound, a status that apply(true) would act on, and expects one read and no
    // change.
    void currentStatusOnlyReads()
    {
        QStringList made;
        const LoginItem item(std::make_unique<RecordingService>(LoginItemStatus::notFound, std::nullopt, made),
                             u"Dovrel"_s);
        QCOMPARE(item.currentStatus(), LoginItemStatus::notFound);
        QCOMPARE(made, QStringList{u"status"_s});
    }

    // Here the log lines come from the message of ScriptedLoginItem::Refused, and each row also
    // names the notice for the resulting status.
    void withTheScriptedItem_data()
    {
        QTest::addColumn<OptionalText>("scripted");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("desired");
        QTest::addColumn<LoginItemStatus>("result");
        QTest::addColumn<OptionalNotice>("notice");
        QTest::addColumn<QStringList>("lines");

        // An absent script means notRegistered, so the wish leads to a registration; the result is
        // enabled and no notice remains.
        QTest::newRow("no status, wanted")
            << OptionalText() << false << true << LoginItemStatus::enabled << OptionalNotice() << QStringList();
        QTest::newRow("no status, wanted, refused")
            << OptionalText() << true << true << LoginItemStatus::notRegistered
            << OptionalNotice(LoginItemNotice::willNotLaunch)
            << QStringList{u"Dovrel: login item register failed \u2014 scripted refusal (\u2026_LOGINITEM_REFUSES)"_s};
        // The refused removal leaves enabled in place, so the application would still launch
        // against the wish.
        QTest::newRow("enabled, not wanted, refused")
            << OptionalText(u"enabled"_s) << true << false << LoginItemStatus::enabled
            << OptionalNotice(LoginItemNotice::launchesAnyway)
            << QStringList{u"Dovrel: login item unregister failed \u2014 scripted refusal (\u2026_LOGINITEM_REFUSES)"_s};
        // The refusal never comes into play: the action is nothing, so no change is tried and no
        // line is logged. The notice appears all the same, because approval is still due.
        QTest::newRow("requires approval, wanted, refused")
            << OptionalText(u"requiresApproval"_s) << true << true << LoginItemStatus::requiresApproval
            << OptionalNotice(LoginItemNotice::willNotLaunch) << QStringList();
    }

    void withTheScriptedItem()
    {
        QFETCH(OptionalText, scripted);
        QFETCH(bool, refuses);
        QFETCH(bool, desired);
        QFETCH(LoginItemStatus, result);
        QFETCH(OptionalNotice, notice);
        QFETCH(QStringList, lines);

        const LoginItem item(std::make_unique<ScriptedLoginItem>(scripted, refuses), u"Dovrel"_s);
        const LoginItemStatus status = item.apply(desired);

        QCOMPARE(status, result);
        // A second, separate read confirms that apply() returned the state the service really
        // holds.
        QCOMPARE(item.currentStatus(), result);
        // Takes the status after apply(), not the scripted one; the first row would otherwise
        // expect willNotLaunch.
        QCOMPARE(LoginItemReconciler::notice(desired, status), notice);
        QCOMPARE(loggedLines, lines);
    }
};

QTEST_GUILESS_MAIN(LoginItemTests)
#include "LoginItemTests.moc"
