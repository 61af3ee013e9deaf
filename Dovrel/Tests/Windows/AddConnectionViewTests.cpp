/*
 * Works the window for adding a connection as a user would, by typing, clicking results and
 * pressing keys, over a model whose station answers are scripted. A rig supplies model, store and
 * provider; Window wraps the view, finds its widgets by object name and notes when it asks to be
 * dismissed. A test sets the provider's answer before it types, then lets the event loop run until
 * the search is done. What the widgets show is compared with what the model and the store hold.
 */
#include "Dovrel/Tests/ViewTestRig.h"
#include "Dovrel/Windows/AddConnectionView.h"
#include "Dovrel/Windows/BusyIndicator.h"
#include "Dovrel/Windows/RoundedPanel.h"

#include "DovrelCore/Strings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace DovrelCore;
using namespace ViewTestRig;
using Dovrel::AddConnectionView;

namespace {

// Name and display name differ on purpose: the results list shows "Zürich HB (Zürich)", while the
// field takes "Zürich HB" after a pick.
const Station zurich(u"ch:1:sloid:3000"_s, u"Zürich HB"_s, u"Zürich HB (Zürich)"_s);
// The same identifier under another name, for showing that stops are told apart by identifier and
// not by name.
const Station zurichOtherName(u"ch:1:sloid:3000"_s, u"Zürich Hauptbahnhof"_s);
const Station bern(u"ch:1:sloid:7000"_s, u"Bern"_s);
const Station thun(u"ch:1:sloid:7300"_s, u"Thun"_s);
// Real stops with long names.
const Station schuepbachstrasse(u"8510133"_s, u"Emmenmatt, Schüpbachstrasse"_s,
    u"Emmenmatt, Schüpbachstrasse (Lauperswil)"_s);
const Station obermatt(u"8508984"_s, u"Emmenmatt, Obermatt"_s, u"Emmenmatt, Obermatt (Langnau im Emmental)"_s);
const Station buemplizSued(u"8504489"_s, u"Bern Bümpliz Süd, Bahnhof"_s, u"Bern Bümpliz Süd, Bahnhof (Bern)"_s);

// The view works on the rig's model, so the rig must be created first and outlive the window.
struct Window {
    explicit Window(Rig &rig)
        : view(*rig.model, [this](const QString &identifier) { dismissed.append(identifier); })
    {
        // Key and focus tests need an active window, not just a shown one.
        view.show();
        view.activateWindow();
    }

    // The lookups give null if no widget bears the name, and the tests use most of them unchecked,
    // so a renamed object ends in a crash rather than a failed comparison.
    QLineEdit *field(const QString &identifier) { return view.findChild<QLineEdit *>(identifier); }
    QPushButton *save() { return view.findChild<QPushButton *>(u"save-connection"_s); }
    QLabel *error() { return view.findChild<QLabel *>(u"add-error"_s); }
    // Searched afresh at each call, because the results change with every search; don't keep the
    // list across one.
    QList<QAbstractButton *> results() { return view.findChildren<QAbstractButton *>(u"station-result"_s); }

    // Compares the whole text, not a part of it. isVisibleTo() asks whether the label would be
    // seen if the view were, so the answer doesn't depend on the window already being on screen.
    bool shows(const QString &text)
    {
        for (QLabel *label : view.findChildren<QLabel *>())
            if (label->isVisibleTo(&view) && label->text() == text)
                return true;
        return false;
    }

    // The picked marks beside the two fields.
    QStringList marks()
    {
        // The marks are recognised by their "systemImage" property and come in the order of the
        // widget tree, which the tests take as origin first, destination second.
        QStringList names;
        for (QLabel *label : view.findChildren<QLabel *>())
            if (label->property("systemImage").isValid())
                names.append(label->property("systemImage").toString());
        return names;
    }

    // The text is replaced in two changes, so a filled field is empty for a moment before the new
    // text arrives.
    void type(const QString &identifier, const QString &text)
    {
        QLineEdit *edit = field(identifier);
        edit->setFocus();
        edit->clear();
        edit->insert(text);
    }

    // Runs one whole pick: answer set, text typed, search awaited, result clicked. The text needs
    // at least two letters, or no search starts. A check that fails in here leaves only this
    // helper; the failure is recorded, but the calling test runs on.
    void pickResult(Rig &rig, const QString &identifier, const QString &text, const QList<Station> &answer, int index)
    {
        rig.provider->answerStations(answer);
        type(identifier, text);
        // This works because a search counts as running from the moment of typing; otherwise the
        // wait would end before the results came.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
        QCOMPARE(results().size(), answer.size());
        QTest::mouseClick(results()[index], Qt::LeftButton);
    }

    // An indicator may exist while hidden, so only a visible one counts; null means that no
    // progress is shown.
    Dovrel::BusyIndicator *busyIndicator()
    {
        for (auto *indicator : view.findChildren<Dovrel::BusyIndicator *>())
            if (indicator->isVisibleTo(&view))
                return indicator;
        return nullptr;
    }

    // Declared before the view because the view's callback writes to it: it then exists before the
    // view and is destroyed after it.
    QStringList dismissed;
    AddConnectionView view;
};

// The colour of `fill` laid over `background`.
QColor over(const QColor &background, const QColor &fill)
{
    // Moves each channel from the background towards the fill by the fill's opacity. Black at 0.06
    // over white gives 1 + (0 - 1) * 0.06 = 0.94, about 240 of 255.
    const auto mix = [&fill](float under, float top) { return under + (top - under) * fill.alphaF(); };
    return QColor::fromRgbF(mix(background.redF(), fill.redF()), mix(background.greenF(), fill.greenF()),
        mix(background.blueF(), fill.blueF()));
}

// Painting rounds to whole steps, so a channel may be off by up to two of 255.
bool near(const QColor &actual, const QColor &expected)
{
    return std::abs(actual.red() - expected.red()) <= 2 && std::abs(actual.green() - expected.green()) <= 2
        && std::abs(actual.blue() - expected.blue()) <= 2;
}

} // namespace

// Each test builds its own rig and window over storage in memory, so no saved connection or search
// carries over to the next.
class AddConnectionViewTests : public QObject {
    Q_OBJECT

private slots:
    void openingState()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        // Without an active window there is no focus widget, and the focus check below would fail
        // whatever the view does.
        QVERIFY(QTest::qWaitForWindowActive(&window.view));

        QCOMPARE(window.view.objectName(), u"add-connection"_s);
        QCOMPARE(window.view.windowTitle(), u"Add connection"_s);
        QCOMPARE(window.view.width(), AddConnectionView::windowWidth);
        QCOMPARE(QApplication::focusWidget(), window.field(u"field-origin"_s));
        QVERIFY(window.shows(u"Departure stations"_s));
        QVERIFY(window.shows(u"Type at least two letters."_s));
        QCOMPARE(window.marks(), (QStringList {u"circle.dashed"_s, u"circle.dashed"_s}));
        QVERIFY(!window.save()->isEnabled());
        // The error label exists from the start and is merely hidden, so tests may ask for its
        // visibility at any time.
        QVERIFY(!window.error()->isVisible());
    }

    void shortTextSearchesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one letter") << u"Z"_s;
        QTest::newRow("spaces") << u"    "_s;
        // Five characters, but one letter once the surrounding spaces are dropped: the length that
        // counts is that of the trimmed text.
        QTest::newRow("one letter among spaces") << u"  Z  "_s;
    }

    void shortTextSearchesNothing()
    {
        QFETCH(QString, text);
        Rig rig;
        rig.start();
        Window window(rig);

        window.type(u"field-origin"_s, text);
        // Gives a delayed search time to reach the provider before its list of queries is found
        // empty.
        QTest::qWait(60);

        QVERIFY(window.shows(u"Type at least two letters."_s));
        QVERIFY(rig.provider->stationQueries.isEmpty());
    }

    void searchShowsProgressOnlyWithoutListedResults()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        // Holds the answer back, so that the state during a search can be looked at for as long as
        // needed.
        rig.provider->holdStations = true;
        rig.provider->answerStations({zurich, bern});

        window.type(u"field-origin"_s, u"Zü"_s);
        // Checked without waiting: the progress text has to appear with the typing itself, before
        // the provider is asked.
        QVERIFY(window.shows(u"Searching…"_s));
        Dovrel::BusyIndicator *indicator = window.busyIndicator();
        QVERIFY(indicator);
        QVERIFY(indicator->isSpinning());
        // Spinning is proved by the picture: a later frame has to differ from this one.
        const QImage frame = indicator->grab().toImage();
        QTRY_VERIFY_WITH_TIMEOUT(indicator->grab().toImage() != frame, bound);
        // The query must have reached the provider before the gate opens, so that there is a held
        // answer to let through.
        QTRY_COMPARE_WITH_TIMEOUT(rig.provider->stationQueries, QStringList {u"Zü"_s}, bound);
        rig.provider->openGate();
        QTRY_COMPARE_WITH_TIMEOUT(window.results().size(), 2, bound);
        QVERIFY(!window.busyIndicator());
        QCOMPARE(window.results()[0]->text(), u"Zürich HB (Zürich)"_s);

        // The text grows from "Zü" to "Zür" and a new search begins, but the two earlier results
        // stay listed, so no progress text takes their place.
        window.field(u"field-origin"_s)->insert(u"r"_s);
        QVERIFY(!window.shows(u"Searching…"_s));
        QCOMPARE(window.results().size(), 2);
        rig.provider->answerStations({});
        QTRY_COMPARE_WITH_TIMEOUT(rig.provider->stationQueries.size(), 2, bound);
        rig.provider->openGate();
        // The empty answer replaces the old results only once it has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(window.shows(u"No stations found."_s), bound);
    }

    void pickingFillsTheFieldAndMovesOn()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        QVERIFY(QTest::qWaitForWindowActive(&window.view));

        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich, bern}, 0);
        QCOMPARE(window.field(u"field-origin"_s)->text(), u"Zürich HB"_s);
        // With the destination still open, a pick of the origin passes the focus on to it, and the
        // heading changes along with it.
        QCOMPARE(QApplication::focusWidget(), window.field(u"field-destination"_s));
        QVERIFY(window.shows(u"Destinations"_s));
        QVERIFY(window.shows(u"Type at least two letters."_s));
        QCOMPARE(window.marks(), (QStringList {u"checkmark.circle.fill"_s, u"circle.dashed"_s}));
        QVERIFY(!window.save()->isEnabled());

        window.pickResult(rig, u"field-destination"_s, u"Be"_s, {bern}, 0);
        QCOMPARE(window.field(u"field-destination"_s)->text(), u"Bern"_s);
        QVERIFY(window.save()->isEnabled());

        // A changed origin while the destination is set keeps the focus where it is.
        window.pickResult(rig, u"field-origin"_s, u"Th"_s, {thun}, 0);
        QCOMPARE(window.field(u"field-origin"_s)->text(), u"Thun"_s);
        QCOMPARE(QApplication::focusWidget(), window.field(u"field-origin"_s));

        // "Thun" becomes "Thu", which no longer stands for the picked station. The origin loses
        // its mark and saving is off, while the destination keeps its pick.
        QTest::keyClick(window.field(u"field-origin"_s), Qt::Key_Backspace);
        QVERIFY(!window.save()->isEnabled());
        QCOMPARE(window.marks(), (QStringList {u"circle.dashed"_s, u"checkmark.circle.fill"_s}));
    }

    void pickSearchesForThePickedName_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("typed");
        QTest::newRow("origin") << u"field-origin"_s << u"Th"_s;
        QTest::newRow("destination") << u"field-destination"_s << u"Th"_s;
        // The typed text already equals the station's name, yet a second search for it is still
        // expected after the pick.
        QTest::newRow("name typed out") << u"field-destination"_s << u"Thun"_s;
    }

    void pickSearchesForThePickedName()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, typed);
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        window.pickResult(rig, u"field-destination"_s, u"Be"_s, {bern}, 0);
        // A pick starts a search of its own. It has to end before the record is cleared, or its
        // query would be counted with those below.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
        rig.provider->stationQueries.clear();

        window.pickResult(rig, identifier, typed, {thun}, 0);

        QCOMPARE(window.field(identifier)->text(), thun.name);
        QVERIFY(!window.shows(u"No stations found."_s));
        // Between the pick and the answer to its search the window must say that it is searching,
        // not that nothing was found.
        QVERIFY(window.shows(u"Searching…"_s));
        // First the typed text, then the full name of the pick: "Th" is followed by "Thun".
        QTRY_COMPARE_WITH_TIMEOUT(rig.provider->stationQueries, (QStringList {typed, thun.name}), bound);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
        QCOMPARE(window.results().size(), 1);
        QVERIFY(!window.shows(u"No stations found."_s));
        QCOMPARE(window.marks(), (QStringList {u"checkmark.circle.fill"_s, u"checkmark.circle.fill"_s}));
        QVERIFY(window.save()->isEnabled());
    }

    void resultsStandOnARoundedFill()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        rig.provider->answerStations({bern});
        window.type(u"field-origin"_s, u"Be"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.results().size(), 1, bound);

        auto *panel = window.view.findChild<Dovrel::RoundedPanel *>();
        QVERIFY(panel);
        const QImage image = window.view.grab().toImage();
        const QColor background = window.view.palette().color(QPalette::Window);
        QColor fill = window.view.palette().color(QPalette::WindowText);
        // The panel is expected to fill itself with the text colour at this opacity; a change of
        // the fill has to be made here as well.
        fill.setAlphaF(0.06F);
        // A point halfway across and eight pixels above the lower edge, where the plain fill is
        // expected, translated into the coordinates of the whole window.
        const QColor inside = image.pixelColor(panel->mapTo(&window.view, QPoint(panel->width() / 2, panel->height() - 8)));
        QVERIFY2(near(inside, over(background, fill)), qPrintable(inside.name()));
        // The outermost corner lies outside the rounding, so the window's own background must show
        // there unchanged.
        QCOMPARE(image.pixelColor(panel->mapTo(&window.view, QPoint(0, 0))), background);
    }

    void windowReturnsToItsHeightWhenTheErrorGoes()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        // Both stops have the same identifier, so saving will be refused and the error appear.
        window.pickResult(rig, u"field-destination"_s, u"Zü"_s, {zurichOtherName}, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
        // Lets pending layout work finish first, so that the height noted is the one at rest.
        QCoreApplication::processEvents();
        const int height = window.view.height();

        QTest::mouseClick(window.save(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.view.height() > height, bound);

        window.pickResult(rig, u"field-destination"_s, u"Be"_s, {bern}, 0);
        QVERIFY(!window.error()->isVisible());
        // The error is hidden at once, but the window shrinks only when its layout has caught up,
        // hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(window.view.height(), height, bound);
    }

    void everyControlHasASpokenName()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        rig.provider->answerStations({bern, thun});
        // Typed but not picked, so that the result buttons are listed and get checked along with
        // the fields and Save.
        window.type(u"field-destination"_s, u"Be"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.results().size(), 2, bound);

        const QList<AccessibleControl> controls = accessibleControls(window.view);
        // A name without a single letter, such as a lone symbol, fails here, and the message names
        // the object concerned.
        for (const AccessibleControl &control : controls)
            QVERIFY2(control.isSpoken(), qPrintable(control.object->objectName() + u": "_s + control.name));
        const auto origin = accessibleControl(window.view, window.field(u"field-origin"_s));
        QVERIFY(origin);
        QCOMPARE(origin->name, u"Search departure station"_s);
        QCOMPARE(origin->value, zurich.name);
        QCOMPARE(origin->labels, QStringList {u"From"_s});
        const auto destination = accessibleControl(window.view, window.field(u"field-destination"_s));
        QVERIFY(destination);
        QCOMPARE(destination->name, u"Search destination"_s);
        QCOMPARE(destination->labels, QStringList {u"To"_s});
        QStringList results;
        // A result that isn't in the accessibility tree adds an empty name, so it shows as a
        // failed comparison.
        for (QAbstractButton *result : window.results())
            results.append(accessibleControl(window.view, result).value_or(AccessibleControl {}).name);
        QCOMPARE(results, (QStringList {bern.displayName, thun.displayName}));
        QCOMPARE(accessibleControl(window.view, window.save()).value_or(AccessibleControl {}).name, u"Save"_s);
    }

    void screenshotAfterAPick_data() { rowPerLanguage(); }

    void screenshotAfterAPick()
    {
        QFETCH(QString, language);
        Rig rig;
        rig.start();
        // The language is set before the window is made, so the window comes up in it.
        rig.apply([&language](Settings &settings) { settings.language = language; });
        Window window(rig);
        QVERIFY(QTest::qWaitForWindowExposed(&window.view));

        // Index 1 picks the second of two stops whose names begin alike.
        window.pickResult(rig, u"field-origin"_s, u"Emmenmatt"_s, {obermatt, schuepbachstrasse}, 1);
        window.pickResult(rig, u"field-destination"_s, u"Bümpliz"_s, {buemplizSued}, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model->isSearching(), bound);
        // Carries out the outstanding layout requests, so that the picture shows the finished
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        QCOMPARE(window.field(u"field-origin"_s)->text(), schuepbachstrasse.name);
        QCOMPARE(window.field(u"field-destination"_s)->text(), buemplizSued.name);
        // The text is looked up in the row's language, since an English one would be absent in
        // most rows for the wrong reason.
        QVERIFY(!window.shows(Strings::noStations(language)));
        QCOMPARE(window.results().size(), 1);
        saveScreenshot(window.view, u"add-connection-after-a-pick-"_s + language);
    }

    void sameStopIsRefused()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        // The names differ but the identifier is the same, so a comparison by name would let this
        // pair through.
        window.pickResult(rig, u"field-destination"_s, u"Zü"_s, {zurichOtherName}, 0);

        QTest::mouseClick(window.save(), Qt::LeftButton);

        // Read without waiting: this refusal comes during the click, and nothing reaches the
        // store.
        QVERIFY(window.error()->isVisible());
        QCOMPARE(window.error()->text(), u"Pick two different stations."_s);
        QVERIFY(rig.store->connections().isEmpty());
        QVERIFY(window.dismissed.isEmpty());
    }

    void storeRefusalStaysUntilTheNextPick_data()
    {
        QTest::addColumn<int>("othersSaved");
        QTest::addColumn<bool>("pairSaved");
        QTest::addColumn<bool>("writesFail");
        QTest::addColumn<QString>("refusal");
        // The refusals are expected in German because the test switches the language, which also
        // shows that the message follows the setting.
        QTest::newRow("already saved") << 0 << true << false << Strings::duplicate(u"de"_s);
        QTest::newRow("ten saved") << 10 << false << false << Strings::limitReached(10, u"de"_s);
        QTest::newRow("not written") << 0 << false << true << Strings::changeNotSaved(u"/x/Dovrel.conf"_s, u"de"_s);
    }

    void storeRefusalStaysUntilTheNextPick()
    {
        QFETCH(int, othersSaved);
        QFETCH(bool, pairSaved);
        QFETCH(bool, writesFail);
        QFETCH(QString, refusal);
        Rig rig;
        // For the "ten saved" row this stores A0 to B0 up to A9 to B9, which fills the store to
        // its limit.
        for (int index = 0; index < othersSaved; ++index)
            rig.save(u"A%1"_s.arg(index), u"B%1"_s.arg(index));
        // The entry gets an identifier of its own, so the duplicate can only be recognised by its
        // two stations.
        if (pairSaved)
            rig.store->add({QUuid::createUuid(), zurich, bern});
        const QList<Connection> saved = rig.store->connections();
        rig.start();
        rig.apply([](Settings &settings) { settings.language = u"de"_s; });
        // Set only after the start and the change of language, since from here on every write to
        // the storage throws, that of the settings included.
        if (writesFail)
            rig.storage->failure = StorageError(u"/x/Dovrel.conf"_s);
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        window.pickResult(rig, u"field-destination"_s, u"Be"_s, {bern}, 0);

        QTest::mouseClick(window.save(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(window.error()->isVisible(), bound);
        QCOMPARE(window.error()->text(), refusal);
        // Save and both fields keep their state, so the user can try again without picking anew.
        QVERIFY(window.save()->isEnabled());
        QCOMPARE(window.field(u"field-origin"_s)->text(), zurich.name);
        QCOMPARE(window.field(u"field-destination"_s)->text(), bern.name);
        // Store and model must both be as before: a connection that couldn't be written may not
        // linger in either.
        QCOMPARE(rig.store->connections(), saved);
        QCOMPARE(rig.model->connections(), saved);
        QVERIFY(window.dismissed.isEmpty());

        // A new pick takes the message away, as it may no longer apply to the changed pair.
        window.pickResult(rig, u"field-destination"_s, u"Th"_s, {thun}, 0);
        QVERIFY(!window.error()->isVisible());
    }

    void saveStoresAndCloses()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        window.pickResult(rig, u"field-destination"_s, u"Be"_s, {bern}, 0);
        // Drops earlier trip requests, so that those counted below stem from saving.
        rig.provider->tripRequests.clear();

        // Return in a field saves just as a click on the button does.
        QTest::keyClick(window.field(u"field-destination"_s), Qt::Key_Return);

        QTRY_COMPARE_WITH_TIMEOUT(window.dismissed, QStringList {u"add-connection"_s}, bound);
        QCOMPARE(rig.model->connections().size(), 1);
        QCOMPARE(rig.model->connections()[0].origin, zurich);
        QCOMPARE(rig.model->connections()[0].destination, bern);
        // Saving asks for trips of the new connection once, by the identifier of its origin.
        QCOMPARE(tripOrigins(*rig.provider), QStringList {zurich.id});
        QVERIFY(rig.model->searchResults().isEmpty());
    }

    void closingClearsTheSearchAndReopeningStartsAfresh()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        window.pickResult(rig, u"field-origin"_s, u"Zü"_s, {zurich}, 0);
        rig.provider->answerStations({bern});
        window.type(u"field-destination"_s, u"Be"_s);
        QTRY_COMPARE_WITH_TIMEOUT(rig.model->searchResults().size(), 1, bound);

        window.view.close();
        // Closing has to clear the shared model in the same step, or its old results would still
        // be there on reopening.
        QVERIFY(rig.model->searchResults().isEmpty());
        QVERIFY(!rig.model->isSearching());

        // The same view is shown again, not a new one, so it must reset its own fields, marks and
        // heading.
        window.view.show();
        QCOMPARE(window.field(u"field-origin"_s)->text(), QString());
        QCOMPARE(window.field(u"field-destination"_s)->text(), QString());
        QCOMPARE(window.marks(), (QStringList {u"circle.dashed"_s, u"circle.dashed"_s}));
        QVERIFY(window.shows(u"Departure stations"_s));
    }

    void escapeCancels()
    {
        Rig rig;
        rig.start();
        Window window(rig);
        rig.provider->answerStations({zurich});
        window.type(u"field-origin"_s, u"Zü"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.results().size(), 1, bound);

        QTest::keyClick(window.field(u"field-origin"_s), Qt::Key_Escape);

        // Cancelling dismisses with the same identifier as saving does; only the empty store tells
        // the two apart.
        QCOMPARE(window.dismissed, QStringList {u"add-connection"_s});
        QVERIFY(rig.model->searchResults().isEmpty());
        QVERIFY(rig.store->connections().isEmpty());
    }
};

// The include that follows is needed because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(AddConnectionViewTests)
#include "AddConnectionViewTests.moc"
