/*
 * Checks the reconciler's two pure functions against one table. Each row gives a wish and a status
 * together with the expected action and notice, and the test function runs once per row. No
 * service or application state is involved, so rows are independent of each other.
 */
#include "AshvarneLoginItem/LoginItemReconciler.h"

#include <QTest>

using namespace AshvarneLoginItem;

using OptionalNotice = std::optional<LoginItemNotice>;

class LoginItemReconcilerTests : public QObject {
    Q_OBJECT

private slots:
    // Pairs both wishes with all four statuses, eight rows in total. A new status needs two more
    // rows to keep the table complete.
    void decisionTable_data()
    {
        // The column names must match those in the QFETCH calls, and each row must stream its
        // values in this order.
        QTest::addColumn<bool>("desired");
        QTest::addColumn<LoginItemStatus>("actual");
        QTest::addColumn<LoginItemAction>("action");
        QTest::addColumn<OptionalNotice>("notice");

        QTest::newRow("wanted, not registered") << true << LoginItemStatus::notRegistered
                                                << LoginItemAction::registerItem
                                                << OptionalNotice(LoginItemNotice::willNotLaunch);
        QTest::newRow("wanted, enabled") << true << LoginItemStatus::enabled << LoginItemAction::nothing
                                         << OptionalNotice();
        // The one status where the wish goes unmet although no action follows: the entry exists,
        // so only the notice remains.
        QTest::newRow("wanted, requires approval") << true << LoginItemStatus::requiresApproval
                                                   << LoginItemAction::nothing
                                                   << OptionalNotice(LoginItemNotice::willNotLaunch);
        // Unlike requiresApproval, notFound counts as unregistered, so the entry is written anew.
        QTest::newRow("wanted, not found") << true << LoginItemStatus::notFound << LoginItemAction::registerItem
                                           << OptionalNotice(LoginItemNotice::willNotLaunch);
        QTest::newRow("not wanted, not registered") << false << LoginItemStatus::notRegistered
                                                    << LoginItemAction::nothing << OptionalNotice();
        QTest::newRow("not wanted, enabled") << false << LoginItemStatus::enabled
                                             << LoginItemAction::unregisterItem
                                             << OptionalNotice(LoginItemNotice::launchesAnyway);
        QTest::newRow("not wanted, requires approval") << false << LoginItemStatus::requiresApproval
                                                       << LoginItemAction::unregisterItem
                                                       << OptionalNotice(LoginItemNotice::launchesAnyway);
        // For the same reason an entry whose program is gone is left alone when launching is not
        // wanted, and the user hears nothing.
        QTest::newRow("not wanted, not found") << false << LoginItemStatus::notFound << LoginItemAction::nothing
                                               << OptionalNotice();
    }

    void decisionTable()
    {
        QFETCH(bool, desired);
        QFETCH(LoginItemStatus, actual);
        QFETCH(LoginItemAction, action);
        QFETCH(OptionalNotice, notice);

        // Both functions get the same status here. In use, the notice is meant for the status read
        // after the action, which is why a row can hold both registerItem and willNotLaunch.
        QCOMPARE(LoginItemReconciler::action(desired, actual), action);
        QCOMPARE(LoginItemReconciler::notice(desired, actual), notice);
    }
};

QTEST_GUILESS_MAIN(LoginItemReconcilerTests)
#include "LoginItemReconcilerTests.moc"
