/*
 * Runs the settings window against a Rig and checks that controls, model, storage and visible text
 * stay in step. The view edits its own copy of the settings; a changed control applies that whole
 * copy to the model, which stores it, and changes made elsewhere flow back into the copy. Most
 * cases set up the Rig first, then open a Window on it, act on a control and wait up to a bound
 * for the result, because storing is not immediate. Environment, permission and login item state
 * are arranged before the window opens, since opening already reads them. Other cases cover
 * layout, accessibility, links and failed writes.
 */
#include "Dovrel/Links/LinkOpener.h"
#include "Dovrel/Links/WebLinks.h"
#include "Dovrel/Tests/ViewTestRig.h"
#include "TestSupport/ScopedEnvironment.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Windows/SettingsView.h"

#include "DovrelCore/Strings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace DovrelCore;
using namespace ViewTestRig;
using AshvarneLoginItem::LoginItemNotice;
using Dovrel::SettingsView;

// Qt Test carries data columns as meta types, so both must be known to QMetaType before addColumn
// and QFETCH can use them.
Q_DECLARE_METATYPE(DovrelCore::Settings)
Q_DECLARE_METATYPE(DovrelCore::LocationPermission)

namespace {

// Shows a settings view on the rig's model and records each identifier the view passes to its
// dismiss callback. The rig is only referenced, so it has to outlive this object; the tests
// declare it first.
struct Window {
    explicit Window(Rig &rig)
        : view(*rig.model, [this](const QString &identifier) { dismissed.append(identifier); })
    {
        view.show();
    }

    // Returns null when no child has this type and name, which some tests use as the check that a
    // control is gone.
    template<typename T>
    T *find(const QString &identifier)
    {
        return view.findChild<T *>(identifier);
    }

    // Starts from the delete buttons and reads the first label in each button's row, so the result
    // holds the connections that can be deleted, in child order.
    QStringList connectionNames()
    {
        QStringList names;
        for (QToolButton *remove : view.findChildren<QToolButton *>(u"delete-connection"_s))
            names.append(remove->parentWidget()->findChild<QLabel *>()->text());
        return names;
    }

    // Matches the exact text and also finds hidden labels; returns null if there is none.
    QLabel *label(const QString &text)
    {
        for (QLabel *found : view.findChildren<QLabel *>())
            if (found->text() == text)
                return found;
        return nullptr;
    }

    // Clicks the button once it is shown and laid out, scrolled into view as a user would.
    void click(QAbstractButton *button)
    {
        // A failed check here returns from this helper only. The test is marked as failed but its
        // remaining lines still run.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), bound);
        // Delivers pending layout requests now, to all receivers. Without this the scroll position
        // could be worked out from old geometry and the click could miss the button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.findChild<QScrollArea *>()->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Where the widget stands in the scrolled form.
    QRect inForm(const QWidget *widget)
    {
        // Coordinates relative to the scrolled content do not change with the scroll position, and
        // they make widgets from different nested boxes comparable.
        QWidget *form = view.findChild<QScrollArea *>()->widget();
        return {widget->mapTo(form, QPoint(0, 0)), widget->size()};
    }

    // Declared before the view because the callback given to the view writes to it: it is built
    // first and destroyed last.
    QStringList dismissed;
    SettingsView view;
};

// A desktop as the environment names it, with or without GNOME's settings program on the path,
// for as long as it lives.
class Desktop {
public:
    // The search path is given the temporary folder alone, so the presence of the settings program
    // depends on the flag and not on the machine running the tests.
    Desktop(const QByteArray &name, bool settingsProgram)
        : desktop("XDG_CURRENT_DESKTOP", name)
        , path("PATH", folder.path().toUtf8())
    {
        if (settingsProgram) {
            QFile program(folder.filePath(u"gnome-control-center"_s));
            QVERIFY(program.open(QIODevice::WriteOnly));
            // An empty file is enough, but it needs the execute permission to count as a program
            // when the path is searched.
            program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
    }

private:
    // Must stay the first member: the path entry is initialised from this folder, and the folder
    // is removed only after both variables have been dealt with.
    QTemporaryDir folder;
    TestSupport::ScopedEnvironment desktop;
    TestSupport::ScopedEnvironment path;
};

// Fixes the permission the rig reports. Despite the name it need not be a refusal: locationNote
// also passes granted and notDetermined.
RigOptions denying(LocationPermission permission)
{
    RigOptions options;
    options.permissionOverride = permission;
    return options;
}

// Starts from default settings and applies one change, so an expected value covers every field,
// including those that must not move.
Settings changed(const std::function<void(Settings &)> &change)
{
    Settings settings;
    change(settings);
    return settings;
}

} // namespace

class SettingsViewTests : public QObject {
    Q_OBJECT

private slots:
    // The choice is a bool for a check box and the item's data for a picker, for example 30 for
    // the manual choice. Expected values differ from the defaults in a single field.
    void everyControlAppliesTheWholeValueOnce_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<Settings>("expected");
        QTest::newRow("language") << u"picker-language"_s << QVariant(u"fr"_s)
                                  << changed([](Settings &s) { s.language = u"fr"_s; });
        QTest::newRow("manual choice") << u"picker-override"_s << QVariant(30)
                                       << changed([](Settings &s) { s.manualOverrideMinutes = 30; });
        QTest::newRow("transfer penalty") << u"picker-transfer-penalty"_s << QVariant(50)
                                          << changed([](Settings &s) { s.transferPenaltyPercent = 50; });
        QTest::newRow("location") << u"toggle-location"_s << QVariant(true)
                                  << changed([](Settings &s) { s.locationOptIn = true; });
        QTest::newRow("track") << u"toggle-track"_s << QVariant(true)
                               << changed([](Settings &s) { s.showTrackInMenuBar = true; });
        QTest::newRow("launch at login") << u"toggle-launch"_s << QVariant(true)
                                         << changed([](Settings &s) { s.launchAtLogin = true; });
        QTest::newRow("updates") << u"toggle-updates"_s << QVariant(false)
                                 << changed([](Settings &s) { s.automaticUpdates = false; });
        QTest::newRow("usage counts") << u"toggle-telemetry"_s << QVariant(false)
                                      << changed([](Settings &s) { s.telemetryEnabled = false; });
    }

    void everyControlAppliesTheWholeValueOnce()
    {
        QFETCH(QString, identifier);
        QFETCH(QVariant, choice);
        QFETCH(Settings, expected);
        Rig rig;
        rig.start();
        // The rig's seen flag is not taken for granted to match the default, so it is copied over;
        // the rest of a fresh rig has to equal the defaults.
        expected.hasSeenFirstRunNotice = rig.model->settings().hasSeenFirstRunNotice;
        Window window(rig);
        QCOMPARE(window.view.editedSettings(), rig.model->settings());
        const qsizetype before = rig.storage->settingsWrites().size();

        // The type of the widget found decides the branch: no check box under this name means the
        // row describes a picker.
        if (auto *box = window.find<QCheckBox>(identifier)) {
            // A click can only flip the box, so it must start opposite to the choice. The updates
            // row wants false and therefore needs a checked box here.
            QCOMPARE(box->isChecked(), !choice.toBool());
            clickToggle(box);
        } else {
            auto *picker = window.find<QComboBox>(identifier);
            QVERIFY(picker);
            // Selects by stored value, not by position or wording, so reordering or translating
            // the items does not affect the row.
            picker->setCurrentIndex(picker->findData(choice));
        }

        QTRY_COMPARE_WITH_TIMEOUT(rig.model->settings(), expected, bound);
        // The wait above ends at the first match. This pause gives a surplus second write time to
        // arrive before the writes are counted.
        QTest::qWait(50);
        // Exactly one write is allowed after the control changed, and it must hold the complete
        // settings.
        QCOMPARE(rig.storage->settingsWrites().mid(before), QList<Settings> {expected});
        QCOMPARE(window.view.editedSettings(), expected);
    }

    void openingTakesTheModelsSettings()
    {
        Rig rig;
        rig.start();
        // Values other than the defaults, so a view that started from defaults instead of the
        // model would be noticed.
        rig.apply([](Settings &s) {
            s.showTrackInMenuBar = true;
            s.manualOverrideMinutes = 60;
            s.language = u"de"_s;
        });
        const Settings stored = rig.model->settings();
        const qsizetype before = rig.storage->settingsWrites().size();

        Window window(rig);

        QCOMPARE(window.view.editedSettings(), stored);
        QVERIFY(window.find<QCheckBox>(u"toggle-track"_s)->isChecked());
        QCOMPARE(window.find<QComboBox>(u"picker-override"_s)->currentText(), Strings::minutes(60, u"de"_s));
        QCOMPARE(window.find<QComboBox>(u"picker-language"_s)->currentText(), u"Deutsch"_s);
        // Opening applies the settings once, and what is written must equal what was stored;
        // merely looking at the window changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(rig.storage->settingsWrites().mid(before), QList<Settings> {stored}, bound);
        QCOMPARE(rig.model->settings(), stored);
    }

    void changesMadeElsewhereReachTheCopy()
    {
        Rig rig;
        rig.start();
        Window window(rig);

        rig.apply([](Settings &s) { s.telemetryEnabled = false; });

        // Controls apply the whole copy, so a stale copy would bring the old telemetry value back
        // with the next unrelated change.
        QVERIFY(!window.view.editedSettings().telemetryEnabled);
        QVERIFY(!window.find<QCheckBox>(u"toggle-telemetry"_s)->isChecked());
    }

    void choosingGermanSwitchesEveryText()
    {
        Rig rig;
        rig.save(u"Bern"_s, u"Thun"_s);
        rig.start();
        Window window(rig);
        auto *picker = window.find<QComboBox>(u"picker-language"_s);

        picker->setCurrentIndex(picker->findData(u"de"_s));

        // The new wording arrives through the model, so the first text is waited for; the ones
        // after it are then compared directly.
        QTRY_COMPARE_WITH_TIMEOUT(window.find<QCheckBox>(u"toggle-track"_s)->text(), Strings::showPlatform(u"de"_s),
            bound);
        QCOMPARE(window.find<QCheckBox>(u"toggle-location"_s)->text(), Strings::autoNearest(u"de"_s));
        // This picker was not touched: it must keep its selected value, 8, while the wording of
        // the option changes.
        QCOMPARE(window.find<QComboBox>(u"picker-transfer-penalty"_s)->currentText(),
            Strings::transferPenaltyOption(8, u"de"_s));
        bool doneInGerman = false;
        for (QPushButton *button : window.view.findChildren<QPushButton *>())
            doneInGerman |= button->text() == Strings::done(u"de"_s);
        QVERIFY(doneInGerman);
        QStringList languages;
        for (int index = 0; index < picker->count(); ++index)
            languages.append(picker->itemText(index));
        // Language names stay in their own language, so users can find theirs whatever is
        // currently chosen.
        QCOMPARE(languages, (QStringList {u"English"_s, u"Deutsch"_s, u"Français"_s}));
    }

    void formLayoutInEveryLanguage_data() { rowPerLanguage(); }

    void formLayoutInEveryLanguage()
    {
        QFETCH(QString, language);
        // Everything optional is switched on for the longest form: a desktop with a location page,
        // a denied permission, a refused login item and two connections with long names.
        const Desktop desktop("GNOME", true);
        RigOptions options = denying(LocationPermission::denied);
        options.loginItemStatus = u"notRegistered"_s;
        options.loginItemRefuses = true;
        Rig rig(options);
        rig.save(u"Emmenmatt, Schüpbachstrasse"_s, u"Bern Bümpliz Süd, Bahnhof"_s);
        rig.save(u"Emmenmatt, Obermatt"_s, u"Langnau im Emmental, Bahnhof"_s);
        rig.start();
        rig.apply([&language](Settings &s) {
            s.language = language;
            s.locationOptIn = true;
            s.launchAtLogin = true;
        });
        Window window(rig);
        QVERIFY(QTest::qWaitForWindowExposed(&window.view));
        // Both notes have to be showing, or the measurements below would cover a shorter form than
        // intended.
        QVERIFY(window.find<QLabel>(u"location-denied"_s)->isVisible());
        QVERIFY(window.find<QLabel>(u"launch-at-login-notice"_s)->isVisible());
        // A default-constructed name does not restrict the search, so this takes the view's scroll
        // area whatever it is called.
        auto *scroll = window.find<QScrollArea>(QString());
        QWidget *form = scroll->widget();

        // Each header above its box, outside it.
        for (const QString &header : {Strings::dataSection(language), Strings::connectionsSection(language)}) {
            QLabel *label = window.label(header);
            QVERIFY(label);
            QWidget *box = nullptr;
            // Searches only the direct siblings of the header for a styled panel, which keeps
            // frames nested inside the box from being mistaken for it.
            for (QFrame *frame : label->parentWidget()->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
                if (frame->frameShape() == QFrame::StyledPanel)
                    box = frame;
            QVERIFY(box);
            QVERIFY(!box->isAncestorOf(label));
            // QRect::bottom() is the last row inside the rectangle. A label at 0 with height 20
            // ends at 19, so a box starting at 20 passes and one starting at 19 fails.
            QVERIFY(window.inForm(label).bottom() < window.inForm(box).top());
        }

        // The pickers of the behaviour box line up, and the form fits the window's width.
        auto *override = window.find<QComboBox>(u"picker-override"_s);
        auto *penalty = window.find<QComboBox>(u"picker-transfer-penalty"_s);
        QCOMPARE(override->width(), penalty->width());
        // Both widths are equal by now, so comparing one of them with the larger size hint proves
        // that neither picker cuts off its text.
        QVERIFY(override->width() >= std::max(override->sizeHint().width(), penalty->sizeHint().width()));
        QVERIFY(window.inForm(penalty).right() < scroll->viewport()->width());
        // Together with the line above, this rules out content that could only be reached by
        // scrolling sideways.
        QCOMPARE(form->width(), scroll->viewport()->width());

        // The scroll range ends with the last section.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // Climbs from the delete button through its row and the box to the section that holds
        // them.
        QWidget *last = window.find<QToolButton>(u"delete-connection"_s)->parentWidget()->parentWidget()->parentWidget();
        // One is added because bottom() is inclusive: a section at 900 with height 100 ends at
        // 999, and the form must then be 1000 high, with no empty space below.
        QCOMPARE(window.inForm(last).bottom() + 1, form->height());

        // The pictures are taken at both ends of the scroll range; nothing is compared with them
        // here.
        saveScreenshot(window.view, u"settings-"_s + language + u"-top"_s);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        saveScreenshot(window.view, u"settings-"_s + language + u"-bottom"_s);
    }

    void everyControlHasASpokenName()
    {
        // Desktop, denied permission and opt-in are all needed for the location settings button to
        // appear, so that it is among the controls checked.
        const Desktop desktop("GNOME", true);
        Rig rig(denying(LocationPermission::denied));
        const Connection first = rig.save(u"Bern"_s, u"Thun"_s);
        const Connection second = rig.save(u"Olten"_s, u"Aarau"_s);
        rig.start();
        rig.apply([](Settings &s) {
            s.locationOptIn = true;
            s.language = u"de"_s;
        });
        Window window(rig);
        QVERIFY(QTest::qWaitForWindowExposed(&window.view));

        const QList<AccessibleControl> controls = accessibleControls(window.view);
        for (const AccessibleControl &control : controls)
            QVERIFY2(control.isSpoken(), qPrintable(control.object->objectName() + u": "_s + control.name));
        // Makes sure the button really was exposed; the loop above would pass just as well without
        // it.
        QVERIFY(accessibleControl(window.view, window.find<QPushButton>(u"open-location-settings"_s)));

        const QList<std::pair<QString, QString>> pickers {
            {u"picker-language"_s, Strings::languageSetting(u"de"_s)},
            {u"picker-override"_s, Strings::keepManualChoice(u"de"_s)},
            {u"picker-transfer-penalty"_s, Strings::transferPenaltySetting(u"de"_s)},
        };
        for (const auto &[identifier, label] : pickers) {
            auto *picker = window.find<QComboBox>(identifier);
            const auto control = accessibleControl(window.view, picker);
            QVERIFY(control);
            QCOMPARE(control->role, QAccessible::ComboBox);
            QCOMPARE(control->name, label);
            QCOMPARE(control->value, picker->currentText());
            // The picker must be tied to its visible label and to no other, in addition to having
            // the same name.
            QCOMPARE(control->labels, QStringList {label});
        }
        QCOMPARE(accessibleControl(window.view, window.find<QComboBox>(u"picker-transfer-penalty"_s))->description,
            Strings::transferPenaltyExplanation(u"de"_s));
        QCOMPARE(accessibleControl(window.view, window.find<QCheckBox>(u"toggle-updates"_s))->description,
            Strings::updatesExplanation(u"de"_s));

        // The buttons look alike in every row, so each is named after its connection. A button
        // that is not exposed yields an empty name and fails the comparison.
        QStringList deleted;
        for (QToolButton *remove : window.view.findChildren<QToolButton *>(u"delete-connection"_s))
            deleted.append(accessibleControl(window.view, remove).value_or(AccessibleControl {}).name);
        QCOMPARE(deleted, (QStringList {first.name(), second.name()}));
    }

    // An empty text means that no note is expected. The last row shows that a denied permission
    // does not matter while location is switched off.
    void locationNote_data()
    {
        QTest::addColumn<bool>("optIn");
        QTest::addColumn<LocationPermission>("permission");
        QTest::addColumn<QString>("text");
        QTest::newRow("denied") << true << LocationPermission::denied << Strings::locationDenied(u"en"_s);
        QTest::newRow("services off") << true << LocationPermission::servicesOff
                                      << Strings::locationServicesOff(u"en"_s);
        QTest::newRow("granted") << true << LocationPermission::granted << QString();
        QTest::newRow("not determined") << true << LocationPermission::notDetermined << QString();
        QTest::newRow("location off") << false << LocationPermission::denied << QString();
    }

    void locationNote()
    {
        QFETCH(bool, optIn);
        QFETCH(LocationPermission, permission);
        QFETCH(QString, text);
        Rig rig(denying(permission));
        rig.start();
        rig.apply([optIn](Settings &s) { s.locationOptIn = optIn; });
        OpenedLinks links;
        // Set before the window opens, so that the button clicked further down is offered on any
        // machine.
        const Desktop desktop("GNOME", true);
        Window window(rig);

        auto *note = window.find<QLabel>(u"location-denied"_s);
        QCOMPARE(note->isVisible(), !text.isEmpty());
        // The permission is polled only while there is a note that a new answer could remove.
        QCOMPARE(window.view.isRecheckingPermission(), !text.isEmpty());
        // Without a note there is no wording to compare and no button to click.
        if (text.isEmpty())
            return;
        QCOMPARE(note->text(), text);
        window.click(window.find<QPushButton>(u"open-location-settings"_s));
        QCOMPARE(links.urls, QList<QUrl> {Dovrel::LinkOpener::locationSettingsURL()});
    }

    // The button needs both conditions: GNOME among the colon-separated desktop names and its
    // settings program on the path. "ubuntu:GNOME" qualifies, while KDE does not even with the
    // program present.
    void locationSettingsButtonOnlyWhereTheDesktopHasThePage_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<bool>("settingsProgram");
        QTest::addColumn<bool>("shown");
        QTest::newRow("GNOME") << QByteArray("GNOME") << true << true;
        QTest::newRow("GNOME among others") << QByteArray("ubuntu:GNOME") << true << true;
        QTest::newRow("GNOME without its settings") << QByteArray("GNOME") << false << false;
        QTest::newRow("KDE") << QByteArray("KDE") << true << false;
        QTest::newRow("no desktop named") << QByteArray() << true << false;
    }

    void locationSettingsButtonOnlyWhereTheDesktopHasThePage()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(bool, settingsProgram);
        QFETCH(bool, shown);
        const Desktop environment(desktop, settingsProgram);
        Rig rig(denying(LocationPermission::denied));
        rig.start();
        rig.apply([](Settings &s) { s.locationOptIn = true; });
        Window window(rig);

        // The note itself appears on every desktop; only the button depends on the environment.
        QVERIFY(window.find<QLabel>(u"location-denied"_s)->isVisible());
        QCOMPARE(window.find<QPushButton>(u"open-location-settings"_s)->isVisible(), shown);
    }

    void recheckRunsExactlyWhileTheNoteShows()
    {
        Rig rig(denying(LocationPermission::denied));
        rig.start();
        Window window(rig);
        // The permission is already denied, but location is off by default, so there is nothing to
        // recheck yet.
        QVERIFY(!window.view.isRecheckingPermission());

        clickToggle(window.find<QCheckBox>(u"toggle-location"_s));
        QVERIFY(window.find<QLabel>(u"location-denied"_s)->isVisible());
        QVERIFY(window.view.isRecheckingPermission());

        // Closing only hides the view, so the polling has to stop with it and resume when the same
        // view is shown again.
        window.view.close();
        QVERIFY(!window.view.isRecheckingPermission());
        window.view.show();
        QVERIFY(window.view.isRecheckingPermission());

        clickToggle(window.find<QCheckBox>(u"toggle-location"_s));
        QVERIFY(!window.find<QLabel>(u"location-denied"_s)->isVisible());
        QVERIFY(!window.view.isRecheckingPermission());
    }

    void grantingPermissionHidesTheNoteWithoutACallback()
    {
        RigOptions options;
        // Shared with the rig through the pointer, so a status changed later in this test is what
        // the rig's model reads next.
        options.locationServices = std::make_shared<LocationServices>();
        options.locationServices->status = Dovrel::AuthorizationStatus::denied;
        Rig rig(options);
        rig.start();
        rig.apply([](Settings &s) { s.locationOptIn = true; });
        Window window(rig);
        auto *note = window.find<QLabel>(u"location-denied"_s);
        QVERIFY(note->isVisible());

        // Changes the status silently. No notification is sent, so only the view's own repeated
        // check can discover it.
        options.locationServices->status = Dovrel::AuthorizationStatus::authorizedAlways;

        QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), bound);
        QCOMPARE(rig.model->locationPermission(), LocationPermission::granted);
        // Once the note is gone the polling must end as well.
        QVERIFY(!window.view.isRecheckingPermission());
    }

    // Status is what the system reports, and refuses makes attempts to change it fail. Wanting a
    // launch while "notRegistered" sticks gives one text, not wanting it while "enabled" sticks
    // gives the other, and agreement gives none.
    void loginItemNotice_data()
    {
        QTest::addColumn<bool>("launchAtLogin");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QString>("text");
        QTest::newRow("registration refused") << true << u"notRegistered"_s << true
                                           << Strings::launchAtLoginWillNotLaunch(u"en"_s);
        QTest::newRow("still registered") << false << u"enabled"_s << true
                                          << Strings::launchAtLoginLaunchesAnyway(u"en"_s);
        QTest::newRow("in line") << true << u"enabled"_s << false << QString();
    }

    void loginItemNotice()
    {
        QFETCH(bool, launchAtLogin);
        QFETCH(QString, status);
        QFETCH(bool, refuses);
        QFETCH(QString, text);
        RigOptions options;
        options.loginItemStatus = status;
        options.loginItemRefuses = refuses;
        Rig rig(options);
        rig.start();
        // Applying the setting triggers the attempt to register or unregister, so the status and
        // the refusal are already in place when the rig is built.
        rig.apply([launchAtLogin](Settings &s) { s.launchAtLogin = launchAtLogin; });
        Window window(rig);

        auto *notice = window.find<QLabel>(u"launch-at-login-notice"_s);
        QCOMPARE(notice->isVisible(), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(notice->text(), text);
    }

    void openingTakesInTheRegistrationAsItIsNow()
    {
        RigOptions options;
        options.loginItemStatus = u"enabled"_s;
        options.loginItemRefuses = true;
        Rig rig(options);
        rig.start();
        // Clears what starting may have found, so a notice present afterwards can only come from
        // opening the window.
        rig.model->setLoginItemNotice(std::nullopt);

        Window window(rig);

        // Launch at login is off by default while the system still reports "enabled" and refuses
        // to change, which is the launchesAnyway case.
        QCOMPARE(rig.model->loginItemNotice(), std::optional(LoginItemNotice::launchesAnyway));
        QVERIFY(window.find<QLabel>(u"launch-at-login-notice"_s)->isVisible());
    }

    void connectionsListAndDelete()
    {
        Rig rig;
        const Connection first = rig.save(u"Bern"_s, u"Thun"_s);
        const Connection second = rig.save(u"Olten"_s, u"Aarau"_s);
        rig.start();
        Window window(rig);
        QCOMPARE(window.connectionNames(), (QStringList {first.name(), second.name()}));

        window.click(window.view.findChildren<QToolButton *>(u"delete-connection"_s)[0]);
        // The row disappears only after the deletion has gone through, hence the wait; the store
        // is compared after that.
        QTRY_COMPARE_WITH_TIMEOUT(window.connectionNames(), QStringList {second.name()}, bound);
        QCOMPARE(rig.store->connections(), QList<Connection> {second});
        // With one connection left, the box around the rows has to stay.
        QVERIFY(window.find<QToolButton>(u"delete-connection"_s)->parentWidget()->parentWidget()->isVisible());

        window.click(window.find<QToolButton>(u"delete-connection"_s));
        QTRY_VERIFY_WITH_TIMEOUT(rig.store->connections().isEmpty(), bound);
        QTRY_VERIFY_WITH_TIMEOUT(!window.find<QToolButton>(u"delete-connection"_s), bound);
        bool sectionShown = false;
        // The header may live on as a hidden widget, so it counts only if it is visible and has
        // the section's text.
        for (QLabel *label : window.view.findChildren<QLabel *>())
            sectionShown |= label->isVisible() && label->text() == Strings::connectionsSection(u"en"_s);
        QVERIFY(!sectionShown);
    }

    void changesThatCannotBeStoredSaySo()
    {
        Rig rig;
        const Connection saved = rig.save(u"Bern"_s, u"Thun"_s);
        rig.start();
        Window window(rig);
        QLabel *failure = window.find<QLabel>(u"settings-error"_s);
        QVERIFY(!failure->isVisible());
        // Set after the window has opened, so opening itself succeeds and the writes from here on
        // fail.
        rig.storage->failure = StorageError(u"/x/Dovrel.conf"_s);

        window.click(window.find<QToolButton>(u"delete-connection"_s));
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), bound);
        QCOMPARE(failure->text(), Strings::changeNotSaved(u"/x/Dovrel.conf"_s, u"en"_s));
        // A connection that could not be removed from storage must stay in the list.
        QCOMPARE(window.connectionNames(), QStringList {saved.name()});

        QCheckBox *track = window.find<QCheckBox>(u"toggle-track"_s);
        clickToggle(track);
        // The click checks the box first; when the write fails, the box has to fall back to the
        // value the model still holds.
        QTRY_VERIFY_WITH_TIMEOUT(!track->isChecked(), bound);
        QVERIFY(failure->isVisible());
        QVERIFY(!rig.model->settings().showTrackInMenuBar);

        // From here writes succeed again, and the next successful change must also take the old
        // message away.
        rig.storage->failure.reset();
        clickToggle(track);
        QTRY_VERIFY_WITH_TIMEOUT(!failure->isVisible(), bound);
        QVERIFY(track->isChecked());
        QVERIFY(rig.model->settings().showTrackInMenuBar);
    }

    void linksAndAttribution()
    {
        Rig rig;
        rig.start();
        // Created before the first click, so that opened addresses are recorded from the start.
        OpenedLinks links;
        Window window(rig);
        const Dovrel::WebLinks &web = Dovrel::WebLinks::standard();

        auto *attribution = window.find<QWidget>(u"attribution"_s);
        QCOMPARE(attribution->findChild<QLabel *>()->text(), Strings::attribution(u"en"_s));
        auto *platform = attribution->findChild<Dovrel::LinkButton *>();
        QCOMPARE(platform->text(), u"Open Journey Planner, opentransportdata.swiss"_s);
        for (Dovrel::LinkButton *link : window.view.findChildren<Dovrel::LinkButton *>())
            window.click(link);

        // Compared as sets, because the order in which the link buttons are found is of no
        // interest here.
        QCOMPARE(QSet<QUrl>(links.urls.begin(), links.urls.end()),
            (QSet<QUrl> {web.openDataHome, web.privacy(), web.terms()}));
    }

    void returnClosesAndKeepsWhatWasApplied()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        clickToggle(window.find<QCheckBox>(u"toggle-track"_s));
        // Waits until the change has been applied, so the test covers closing after a change and
        // not a race between the two.
        QTRY_VERIFY_WITH_TIMEOUT(rig.model->settings().showTrackInMenuBar, bound);

        // Sent to the view itself rather than to a button, as when no particular control has been
        // chosen.
        QTest::keyClick(&window.view, Qt::Key_Return);

        // One entry in the list means the callback ran exactly once. The store check after it
        // shows that closing does not undo what was applied.
        QCOMPARE(window.dismissed, QStringList {u"settings"_s});
        QVERIFY(rig.store->settings().showTrackInMenuBar);
    }
};

QTEST_MAIN(SettingsViewTests)
#include "SettingsViewTests.moc"
