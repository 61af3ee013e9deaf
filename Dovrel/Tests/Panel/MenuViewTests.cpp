/*
 * Checks a whole MenuView against a test model: which sections it shows, what its texts say, and
 * what a click on a row or action causes. Most tests prepare a Rig, call start(), build the view
 * on the rig's model and then look widgets up by object name; the others take a model straight
 * from testWiring(). Data saved, or a failure set, before start() shapes the first state of the
 * view. Tests that inspect signals or trip requests clear those records after start(), so that
 * only what follows is compared.
 */
#include "Dovrel/Panel/ConnectionCardView.h"
#include "Dovrel/Panel/ConnectionRowView.h"
#include "Dovrel/Panel/MenuButton.h"
#include "Dovrel/Panel/MenuView.h"
#include "Dovrel/Tests/ViewTestRig.h"

#include "DovrelCore/Scenario.h"
#include "DovrelCore/Signal.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/Transport/TransportError.h"
#include "TestSupport/Gate.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TestFiles.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DovrelCore;
using namespace ViewTestRig;
using Dovrel::MenuButton;
using Dovrel::MenuView;

namespace {

// The panel's direct sections, each named by its identifier, "divider", or what it holds.
QStringList sections(MenuView &view)
{
    // Names come out in child order, so callers can compare the layout from top to bottom. A child
    // that fits no branch is left out of the list. The view must have a direct child widget,
    // because the first one is taken as the content.
    QStringList names;
    QWidget *content = view.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).value(0);
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The frame shape decides, not the cast alone: QLabel is a QFrame too, so the notice label
        // passes the cast and must fall through to its object name.
        if (qobject_cast<QFrame *>(child) && static_cast<QFrame *>(child)->frameShape() == QFrame::HLine)
            names.append(u"divider"_s);
        else if (!child->objectName().isEmpty())
            names.append(child->objectName());
        else if (child->findChild<Dovrel::ConnectionRowView *>() || child->findChild<QWidget *>(u"empty-state"_s))
            names.append(u"connections"_s);
        else if (child->findChild<MenuButton *>())
            names.append(u"actions"_s);
    }
    return names;
}

// The search is recursive and keeps child order, which lets tests address a button by its index.
QList<MenuButton *> actions(MenuView &view)
{
    return view.findChildren<MenuButton *>();
}

// Matches the whole text exactly and returns the first hit, or null when there is none, so the
// result can serve directly as a check.
QLabel *labelWithText(QWidget *widget, const QString &text)
{
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// While asked to, holds every signal until its gate opens.
class HeldSink final : public TelemetrySink {
public:
    // The signal is taken by value so that it lives in the coroutine while send() is suspended. It
    // is recorded only after the wait, so `sent` stays empty as long as the gate holds it.
    QCoro::Task<void> send(Signal signal) override
    {
        if (hold)
            co_await gate.wait();
        sent.append(signal);
    }

    // Read once at the start of each send(); changing it later does not release a signal that is
    // already waiting, only the gate does.
    bool hold = false;
    TestSupport::Gate gate;
    QList<Signal> sent;
};

} // namespace

class MenuViewTests : public QObject {
    Q_OBJECT

private slots:
    // A failed load replaces the card with a notice, while the saved connection keeps its list
    // section. The failure is set before start() so that loading already meets it.
    void noticeWithoutCard()
    {
        Rig rig;
        rig.save(u"Bern"_s, u"Thun"_s);
        rig.provider->failure = std::make_exception_ptr(TransportError::network(u"offline"_s));
        rig.start();
        MenuView view(*rig.model, {});

        QCOMPARE(sections(view), (QStringList {u"notice"_s, u"divider"_s, u"connections"_s, u"divider"_s, u"actions"_s}));
        auto *notice = view.findChild<QLabel *>(u"notice"_s);
        QCOMPARE(notice->text(), TransportError::network(u"offline"_s).description());
        QCOMPARE(view.width(), MenuView::panelWidth);
    }

    // Each row pairs a golden scenario with one text that must appear somewhere in its card: the
    // dash for a cancelled departure, the track with its change mark for a platform change.
    void cardFromFixtures_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("cancelled") << u"cancelled"_s << u"—"_s;
        QTest::newRow("platform change") << u"platform-change"_s << u"Track 31 !"_s;
    }

    void cardFromFixtures()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, shownText);
        const auto golden = Scenario::goldenNamed(scenario);
        QVERIFY(golden);
        // Fixture and time come from the same golden entry, so the model sees the fixture's
        // departures at the moment the scenario was made for.
        auto model = testWiring({{u"DOVREL_SEED"_s, u"1"_s}, {u"DOVREL_FIXTURE"_s, golden->fixture},
            {u"DOVREL_NOW"_s, golden->now}});
        MenuView view(*model, {});

        QCOMPARE(sections(view),
            (QStringList {u"connection-card"_s, u"divider"_s, u"connections"_s, u"divider"_s, u"actions"_s}));
        auto *card = view.findChild<Dovrel::ConnectionCardView *>(u"connection-card"_s);
        QVERIFY2(labelWithText(card, shownText), qPrintable(shownText));
        QVERIFY(view.findChild<QWidget *>(u"connection-row-active"_s));
    }

    // With nothing saved, a single label stands in for the rows, and no card is built.
    void noConnectionsShowsTheEmptyState()
    {
        Rig rig;
        rig.start();
        MenuView view(*rig.model, {});

        auto *empty = view.findChild<QLabel *>(u"empty-state"_s);
        QVERIFY(empty);
        QCOMPARE(empty->text(), u"No connections yet"_s);
        QVERIFY(!view.findChild<Dovrel::ConnectionRowView *>());
        QVERIFY(!view.findChild<QWidget *>(u"connection-card"_s));
    }

    // The two rows sit on either side of the limit: with nine saved a tenth can still be added,
    // with ten the action is disabled.
    void addIsDisabledAtTheLimit_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nine") << 9 << true;
        QTest::newRow("ten") << 10 << false;
    }

    void addIsDisabledAtTheLimit()
    {
        QFETCH(int, saved);
        QFETCH(bool, enabled);
        Rig rig;
        // The index makes each pair of names distinct, A0 to B0 up to A8 to B8 for nine, so no
        // connection repeats another.
        for (int index = 0; index < saved; ++index)
            rig.save(u"A%1"_s.arg(index), u"B%1"_s.arg(index));
        rig.start();
        MenuView view(*rig.model, {});

        auto *add = view.findChild<MenuButton *>(u"add-connection"_s);
        QCOMPARE(add->isEnabled(), enabled);
        // Reaching the limit must only disable the action; all saved connections still have their
        // row.
        QCOMPARE(view.findChildren<Dovrel::ConnectionRowView *>().size(), saved);
    }

    // Buttons are read by position here, so the test fixes their order as well as their number.
    void actionsWithoutUpdater()
    {
        auto model = testWiring();
        MenuView view(*model, {});

        const QList<MenuButton *> buttons = actions(view);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->objectName(), u"add-connection"_s);
        QCOMPARE(buttons[0]->systemImage(), u"plus"_s);
        QCOMPARE(buttons[1]->objectName(), u"open-settings"_s);
        QCOMPARE(buttons[2]->title(), u"Quit Dovrel"_s);
        QCOMPARE(buttons[2]->objectName(), QString());
        QVERIFY(!view.findChild<QWidget *>(u"check-for-updates"_s));
    }

    void updateActionShowsOnceUpdatesAreConfigured()
    {
        // Declared first and therefore destroyed last: the directory outlives the environment
        // override that points to it, and the model and view built under that override.
        QTemporaryDir home;
        TestSupport::writeFile(home.filePath(u"dovrel/Info.conf"_s), "[General]\nUpdatePublicKey=c2lnbmluZy1rZXk=\n");
        // Must be in force before the model and view are built, so that they find dovrel/Info.conf
        // under the temporary directory.
        const TestSupport::ScopedEnvironment configHome("XDG_CONFIG_HOME", home.path().toUtf8());
        auto model = testWiring();
        MenuView view(*model, {});

        QCOMPARE(actions(view).size(), 4);
        auto *updates = view.findChild<MenuButton *>(u"check-for-updates"_s);
        QVERIFY(updates);
        QCOMPARE(updates->title(), u"Check for updates…"_s);
        QCOMPARE(updates->systemImage(), u"arrow.down.circle"_s);
        // The test wiring has no update wrapper: the action then does nothing.
        QTest::mouseClick(updates, Qt::LeftButton);
    }

    void actionsOpenTheirWindows()
    {
        Rig rig;
        rig.start();
        // Drops the signals recorded during start(), so that the later comparisons see only what
        // the clicks send.
        rig.sink->clear();
        // Declared before the view because the callback holds a reference to it; the view is then
        // destroyed first.
        QStringList opened;
        MenuView view(*rig.model, [&opened](const QString &identifier) { opened.append(identifier); });

        QTest::mouseClick(view.findChild<MenuButton *>(u"add-connection"_s), Qt::LeftButton);
        QCOMPARE(opened, QStringList {u"add-connection"_s});
        // Opening the add window sends no signal, whereas opening the settings below sends exactly
        // one.
        QVERIFY(rig.sink->recordedSignals().isEmpty());

        QTest::mouseClick(view.findChild<MenuButton *>(u"open-settings"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(opened, (QStringList {u"add-connection"_s, u"settings"_s}), bound);
        QCOMPARE(rig.sink->recordedSignals(), QList<Signal> {Signal::settingsOpened()});
    }

    void settingsOpensWithoutWaitingForItsSignal()
    {
        const auto heldSink = std::make_shared<HeldSink>();
        RigOptions options;
        // The test keeps its own shared pointer to the sink, so it can hold and release signals
        // while the rig uses it.
        options.telemetrySink = heldSink;
        Rig rig(options);
        rig.start();
        heldSink->sent.clear();
        // Set only after start(), so that signals sent during startup pass through instead of
        // waiting at the gate.
        heldSink->hold = true;
        QStringList opened;
        MenuView view(*rig.model, [&opened](const QString &identifier) { opened.append(identifier); });

        QTest::mouseClick(view.findChild<MenuButton *>(u"open-settings"_s), Qt::LeftButton);
        // Compared without polling: the window must have been requested by the time the click
        // returns, while the signal is still held.
        QCOMPARE(opened, QStringList {u"settings"_s});

        // Once the gate opens the signal must arrive, which shows that it was delayed and not
        // dropped.
        heldSink->gate.open();
        QTRY_COMPARE_WITH_TIMEOUT(heldSink->sent, QList<Signal> {Signal::settingsOpened()}, bound);
    }

    void rowClickPinsTheConnectionAndRefreshes()
    {
        Rig rig;
        const Connection first = rig.save(u"Bern"_s, u"Thun"_s);
        const Connection second = rig.save(u"Olten"_s, u"Aarau"_s);
        rig.start();
        MenuView view(*rig.model, {});
        view.show();
        // The connection saved first starts as the active one, which leaves the second as the only
        // plain "connection-row" and makes the lookup below unambiguous.
        QCOMPARE(view.findChild<QAbstractButton *>(u"connection-row-active"_s)->text(), first.name());

        // Forgets the requests made during start(), so the origin list checked below can only come
        // from the click.
        rig.provider->tripRequests.clear();
        QTest::mouseClick(view.findChild<QAbstractButton *>(u"connection-row"_s), Qt::LeftButton);

        // The lookup is repeated on every poll, so the check works whether the view renames its
        // rows or replaces them.
        QTRY_COMPARE_WITH_TIMEOUT(view.findChild<QAbstractButton *>(u"connection-row-active"_s)->text(), second.name(),
            bound);
        QCOMPARE(tripOrigins(*rig.provider), QStringList {second.origin.id});
        const auto pick = rig.store->activation();
        QVERIFY(pick);
        QCOMPARE(pick->connectionID, second.id);
        // The manual choice lasts 600 seconds from the rig clock's time: a pick at 12:00:00 holds
        // until 12:10:00.
        QCOMPARE(pick->manualUntil, rig.clock->now().addSecs(10 * 60));
    }

    void rowOfARemovedConnectionDoesNothing()
    {
        Rig rig;
        const Connection kept = rig.save(u"Bern"_s, u"Thun"_s);
        rig.start();
        MenuView view(*rig.model, {});
        rig.provider->tripRequests.clear();

        // Calls activate() directly with a fresh id, since no row on screen could carry the id of
        // a connection that is not saved.
        view.activate({QUuid::createUuid(), u"Olten → Aarau"_s, false, std::nullopt});
        // An absence cannot be polled for, so the event loop gets 50 ms in which any wrongly
        // started work would leave a trace.
        QTest::qWait(50);

        QVERIFY(!rig.store->activation());
        QVERIFY(rig.provider->tripRequests.isEmpty());
        QCOMPARE(rig.model->connections(), QList<Connection> {kept});
    }

    // Covers one translated language and one without its own texts, for which the English ones are
    // expected.
    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("empty");
        QTest::newRow("de") << u"de"_s
                            << QStringList {u"Verbindung hinzufügen…"_s, u"Einstellungen…"_s, Strings::quit(u"de"_s)}
                            << u"Noch keine Verbindungen"_s;
        QTest::newRow("it falls back to English")
            << u"it"_s << QStringList {u"Add connection…"_s, u"Settings…"_s, u"Quit Dovrel"_s} << u"No connections yet"_s;
    }

    void textsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);
        QFETCH(QString, empty);
        Rig rig;
        rig.start();
        MenuView view(*rig.model, {});
        // Applied after the view exists, so this tests that the view updates its texts, not that
        // it builds them in the right language. The checks follow without polling, so the change
        // must be complete when apply() returns.
        rig.apply([&language](Settings &settings) { settings.language = language; });

        QStringList shown;
        for (MenuButton *button : actions(view))
            shown.append(button->title());
        QCOMPARE(shown, titles);
        QCOMPARE(view.findChild<QLabel *>(u"empty-state"_s)->text(), empty);
    }
};

// Needs the complete class above. The .moc include has to follow because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(MenuViewTests)
#include "MenuViewTests.moc"
