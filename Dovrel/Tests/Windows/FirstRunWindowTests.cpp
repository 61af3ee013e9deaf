/*
 * Exercises the notice shown on a first start: when it opens, what it says and how its controls
 * reach the settings. The notice is one shared window, reached through free functions that
 * present, return and close it, so it has to be closed between tests. Some cases build just a
 * model; the others start a Rig and clear the seen flag before presenting, since a notice already
 * seen does not open. From there a click travels through the model to the store, and the tests
 * compare both ends.
 */
#include "Dovrel/Tests/ViewTestRig.h"
#include "Dovrel/Windows/FirstRunWindow.h"

#include "DovrelCore/Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DovrelCore;
using namespace ViewTestRig;
using Dovrel::FirstRunWindow;

namespace {

// Looks at the application's real windows instead of asking firstRunNotice(), so a second notice
// that the accessor does not return would still be counted.
int noticeWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<FirstRunWindow *>(widget) && widget->isVisible())
            ++count;
    return count;
}

} // namespace

class FirstRunWindowTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included, so an
    // open notice cannot carry over into the next case.
    void cleanup() { Dovrel::closeFirstRunNotice(); }

    void seenNoticeOpensNothing()
    {
        auto model = testWiring();
        // Guards the premise: with no environment entry the model starts with the notice seen.
        // Otherwise the checks below would test something else.
        QVERIFY(model->settings().hasSeenFirstRunNotice);

        Dovrel::presentFirstRunNotice(*model);

        QVERIFY(!Dovrel::firstRunNotice());
        QCOMPARE(noticeWindows(), 0);
    }

    void opensOnceWithTheStoredValues()
    {
        auto model = testWiring({{u"DOVREL_FIRST_RUN"_s, u"1"_s}});
        Dovrel::presentFirstRunNotice(*model);
        // The second call must find the open notice and leave it at one window.
        Dovrel::presentFirstRunNotice(*model);

        FirstRunWindow *window = Dovrel::firstRunNotice();
        QVERIFY(window);
        QCOMPARE(noticeWindows(), 1);
        QCOMPARE(window->windowTitle(), u"Dovrel"_s);
        QCOMPARE(window->width(), FirstRunWindow::windowWidth);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // Equal limits fix the size, so a user could not enlarge the window to read clipped text.
        // Hence the check that each label is as tall as its text needs at its width.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        for (QLabel *label : window->findChildren<QLabel *>())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        QCOMPARE(window->findChild<QLabel *>(u"first-run-title"_s)->text(), u"Before you start"_s);
        QVERIFY(window->findChild<QCheckBox *>(u"first-run-telemetry"_s)->isChecked());
        QVERIFY(window->findChild<QCheckBox *>(u"first-run-updates"_s)->isChecked());
    }

    void everyControlHasASpokenName()
    {
        auto model = testWiring({{u"DOVREL_FIRST_RUN"_s, u"1"_s}});
        Dovrel::presentFirstRunNotice(*model);
        FirstRunWindow *window = Dovrel::firstRunNotice();
        QVERIFY(window);

        const QList<AccessibleControl> controls = accessibleControls(*window);
        QStringList names;
        for (const AccessibleControl &control : controls) {
            QVERIFY2(control.isSpoken(), qPrintable(control.object->objectName() + u": "_s + control.name));
            names.append(control.name);
        }
        // The list comparison also fixes the order in which assistive tools meet the controls, and
        // fails if an unexpected one appears.
        QCOMPARE(names, (QStringList {Strings::telemetryToggle(u"en"_s), Strings::updatesToggle(u"en"_s),
                            Strings::privacy(u"en"_s), Strings::terms(u"en"_s), Strings::firstRunAccept(u"en"_s)}));
        QCOMPARE(accessibleControl(*window, window->findChild<QCheckBox *>(u"first-run-updates"_s))->description,
            Strings::updatesExplanation(u"en"_s));
    }

    void togglesApplyAtOnce_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("telemetry");
        QTest::addColumn<bool>("updates");
        // Each row switches one toggle off and expects the other to stay on.
        QTest::newRow("usage counts") << u"first-run-telemetry"_s << false << true;
        QTest::newRow("updates") << u"first-run-updates"_s << true << false;
    }

    void togglesApplyAtOnce()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, telemetry);
        QFETCH(bool, updates);
        Rig rig;
        rig.start();
        rig.apply([](Settings &settings) { settings.hasSeenFirstRunNotice = false; });
        Dovrel::presentFirstRunNotice(*rig.model);
        // Copied from the model after presenting, so the comparison also catches a toggle that
        // alters some other setting.
        Settings expected = rig.model->settings();
        expected.telemetryEnabled = telemetry;
        expected.automaticUpdates = updates;

        clickToggle(Dovrel::firstRunNotice()->findChild<QCheckBox *>(identifier));

        QTRY_COMPARE_WITH_TIMEOUT(rig.model->settings(), expected, bound);
        QCOMPARE(rig.store->settings(), expected);
        QVERIFY(Dovrel::firstRunNotice());
    }

    void quickChangesAndAcceptAllTakeEffect()
    {
        Rig rig;
        rig.start();
        rig.apply([](Settings &settings) { settings.hasSeenFirstRunNotice = false; });
        Dovrel::presentFirstRunNotice(*rig.model);
        FirstRunWindow *window = Dovrel::firstRunNotice();
        // Every application now waits in its refresh until the gate opens.
        rig.provider->holdTrips = true;
        rig.save(u"Bern"_s, u"Thun"_s);

        // Both clicks and the Return key arrive while earlier changes are held back. A second
        // change built on the model's old settings would switch telemetry on again.
        clickToggle(window->findChild<QCheckBox *>(u"first-run-telemetry"_s));
        clickToggle(window->findChild<QCheckBox *>(u"first-run-updates"_s));
        QTest::keyClick(window, Qt::Key_Return);

        // The notice closes at once, without waiting for the held changes.
        QVERIFY(!Dovrel::firstRunNotice());
        rig.provider->openGate();
        // The store is read only when no request is waiting any more.
        QTRY_COMPARE_WITH_TIMEOUT(rig.provider->waiting, 0, bound);
        const Settings stored = rig.store->settings();
        QVERIFY(!stored.telemetryEnabled);
        QVERIFY(!stored.automaticUpdates);
        QCOMPARE(rig.model->settings(), stored);
    }

    void frenchTexts()
    {
        Rig rig;
        rig.start();
        rig.apply([](Settings &settings) {
            settings.hasSeenFirstRunNotice = false;
            settings.language = u"fr"_s;
        });
        Dovrel::presentFirstRunNotice(*rig.model);
        FirstRunWindow *window = Dovrel::firstRunNotice();

        QCOMPARE(window->windowTitle(), u"Dovrel"_s);
        QCOMPARE(window->findChild<QLabel *>(u"first-run-title"_s)->text(), u"Avant de commencer"_s);
        QCOMPARE(window->findChild<QPushButton *>(u"first-run-accept"_s)->text(), u"C'est compris"_s);
    }

    void privacyAndTermsOpenInTheBrowser()
    {
        Rig rig;
        rig.start();
        rig.apply([](Settings &settings) { settings.hasSeenFirstRunNotice = false; });
        Dovrel::presentFirstRunNotice(*rig.model);
        OpenedLinks links;

        // The two link buttons carry no object name, which separates them from the accept button.
        // The checks below rely on privacy coming before terms among the children.
        for (QPushButton *button : Dovrel::firstRunNotice()->findChildren<QPushButton *>())
            if (button->objectName().isEmpty())
                QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(links.urls.size(), 2);
        QCOMPARE(links.urls[0].path(), u"/privacy/"_s);
        QCOMPARE(links.urls[1].path(), u"/terms/"_s);
        QCOMPARE(links.urls[0].scheme(), u"https"_s);
    }
};

// The class with Q_OBJECT lives in a source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(FirstRunWindowTests)
#include "FirstRunWindowTests.moc"
