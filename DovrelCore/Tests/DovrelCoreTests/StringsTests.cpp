/*
 * Compares the texts built by Strings with their full wording in English, German and French, and
 * checks how a language is chosen. There are two steps to that choice: resolvedLanguage() reduces
 * a list of preferred languages to a supported code, and the text functions then accept that code
 * only in its exact form, falling back to English otherwise. Most tests put the finished text into
 * the table and merely compare it, so the texts are built while the rows are added.
 */
#include "DovrelCore/Strings.h"

#include <QRegularExpression>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::Literals::StringLiterals;

// The tests call Strings directly and keep nothing between them. Whole sentences are compared, so
// a changed word, space or punctuation mark in a text must be changed here too.
class StringsTests : public QObject {
    Q_OBJECT

private slots:
    // Covers the texts with an inserted value: number, time, line, track or path. The languages
    // differ in word order, so it matters where the value lands.
    void textsWithValues_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        // The time is passed in as finished text and appears unchanged in the result, so its
        // format is up to the caller.
        const auto time = u"08:15"_s;
        // The number 1 is written as a word, Ein, One or Un, and takes the singular. From 2 on the
        // digit and the plural are used.
        QTest::newRow("one change fewer, de") << Strings::changesFewerThan(1, time, u"de"_s)
                                              << u"Ein Umstieg weniger als bei der Verbindung um 08:15"_s;
        QTest::newRow("one change fewer, en") << Strings::changesFewerThan(1, time, u"en"_s)
                                              << u"One change fewer than the 08:15"_s;
        QTest::newRow("one change fewer, fr") << Strings::changesFewerThan(1, time, u"fr"_s)
                                              << u"Un changement de moins que la liaison de 08:15"_s;
        QTest::newRow("two changes fewer, de") << Strings::changesFewerThan(2, time, u"de"_s)
                                               << u"2 Umstiege weniger als bei der Verbindung um 08:15"_s;
        // Zero counts as plural, so the singular is tied to exactly 1 and not to everything below
        // 2.
        QTest::newRow("zero changes is plural, en") << Strings::changesFewerThan(0, time, u"en"_s)
                                                    << u"0 changes fewer than the 08:15"_s;
        QTest::newRow("three changes fewer, fr") << Strings::changesFewerThan(3, time, u"fr"_s)
                                                 << u"3 changements de moins que la liaison de 08:15"_s;
        QTest::newRow("arrives earlier, fr") << Strings::arrivesEarlierThan(time, u"fr"_s)
                                             << u"Arrive plus tôt que la liaison de 08:15"_s;

        // The percentage has three forms: 0 and 100 have sentences of their own, and a value such
        // as 8 is put into the general one.
        QTest::newRow("penalty 8, en") << Strings::transferPenaltyOption(8, u"en"_s) << u"Up to 8% longer"_s;
        QTest::newRow("penalty 8, de") << Strings::transferPenaltyOption(8, u"de"_s) << u"Bis zu 8% länger"_s;
        QTest::newRow("penalty 8, fr") << Strings::transferPenaltyOption(8, u"fr"_s) << u"Jusqu'à 8% de plus"_s;
        // 100% longer means twice the time, so the text says that instead of giving the number.
        QTest::newRow("penalty 100, en") << Strings::transferPenaltyOption(100, u"en"_s) << u"Up to twice as long"_s;
        QTest::newRow("penalty 100, fr") << Strings::transferPenaltyOption(100, u"fr"_s)
                                         << u"Jusqu'au double du temps"_s;
        // With 0 no extra time is accepted for fewer changes, so the text promises the earliest
        // arrival and shows no percentage.
        QTest::newRow("penalty 0, de") << Strings::transferPenaltyOption(0, u"de"_s) << u"Immer die früheste Ankunft"_s;
        QTest::newRow("penalty 0, fr") << Strings::transferPenaltyOption(0, u"fr"_s)
                                       << u"Toujours l'arrivée la plus tôt"_s;

        QTest::newRow("minutes, fr") << Strings::minutes(10, u"fr"_s) << u"10 minutes"_s;
        QTest::newRow("minutes, de") << Strings::minutes(10, u"de"_s) << u"10 Minuten"_s;

        QTest::newRow("platform change, en") << Strings::platformChange(u"Bern"_s, u"3"_s, u"7"_s, u"en"_s)
                                             << u"Bern: track 3 → 7"_s;
        QTest::newRow("platform change, de") << Strings::platformChange(u"Bern"_s, u"3"_s, u"7"_s, u"de"_s)
                                             << u"Bern: Gleis 3 → 7"_s;
        // French sets a space before the colon, which German and English do not. The separator
        // therefore belongs to the text of each language.
        QTest::newRow("platform change, fr") << Strings::platformChange(u"Bern"_s, u"3"_s, u"7"_s, u"fr"_s)
                                             << u"Bern : voie 3 → 7"_s;

        QTest::newRow("line first, de") << Strings::lineCancelled(u"IC 8"_s, u"de"_s) << u"IC 8 fällt aus"_s;
        // The line is inserted exactly as given: its outer spaces stay, which leaves two spaces
        // before ne, and the angle brackets are not escaped. Trimming or escaping would fail here.
        QTest::newRow("line kept unchanged") << Strings::lineUnplanned(u" S<5> "_s, u"fr"_s)
                                             << u" S<5>  ne circule pas comme prévu"_s;

        // The limit appears as 1000 and not 1,000, so the number is not formatted with separators
        // for the language.
        QTest::newRow("limit without grouping, en")
            << Strings::limitReached(1000, u"en"_s)
            << u"Dovrel holds up to 1000 connections. Remove one before adding another."_s;
        QTest::newRow("limit, de") << Strings::limitReached(10, u"de"_s)
                                   << u"Dovrel speichert bis zu 10 Verbindungen. Entferne eine, um Platz zu schaffen."_s;
        QTest::newRow("limit, fr") << Strings::limitReached(10, u"fr"_s)
                                   << u"Dovrel enregistre jusqu'à 10 liaisons. Supprimez-en une pour continuer."_s;

        // The path stands in the middle of the sentence in English and German, so it has to come
        // out whole, with its slashes and dots, and be followed directly by the rest.
        const auto file = u"/home/u/.config/dovrel/Info.conf"_s;
        QTest::newRow("sample trips, en")
            << Strings::sampleTrips(file, u"en"_s)
            << u"These are sample trips, not real departures. Put your API key for the timetable service into "
               "/home/u/.config/dovrel/Info.conf to see real departures."_s;
        QTest::newRow("sample trips, de")
            << Strings::sampleTrips(file, u"de"_s)
            << u"Das sind Beispielverbindungen, keine echten Abfahrten. Trage deinen API-Schlüssel für den "
               "Fahrplandienst in /home/u/.config/dovrel/Info.conf ein, um echte Abfahrten zu sehen."_s;
        // Here the path is followed by a full stop, which belongs to the sentence and not to the
        // file name.
        QTest::newRow("change not saved, fr")
            << Strings::changeNotSaved(u"/x/Dovrel.conf"_s, u"fr"_s)
            << u"Dovrel n'a pas pu enregistrer cette modification dans /x/Dovrel.conf. "
               "Vérifiez que le fichier et son dossier sont accessibles en écriture."_s;
    }

    void textsWithValues()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Covers names that change with the language and characters that are easy to confuse, such as
    // dashes, dots and apostrophes.
    void webNamesAndTypography_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        QTest::newRow("open on, en") << Strings::openOnSBB(u"en"_s) << u"Open on SBB.ch"_s;
        QTest::newRow("open on, de") << Strings::openOnSBB(u"de"_s) << u"Auf SBB.ch öffnen"_s;
        // The railway has its own French abbreviation, so both the site and the name change:
        // CFF.ch here, SBB.ch in English and German.
        QTest::newRow("open on, fr") << Strings::openOnSBB(u"fr"_s) << u"Ouvrir sur CFF.ch"_s;

        QTest::newRow("credit, en") << Strings::attribution(u"en"_s)
                                    << u"Data: opentransportdata.swiss \u2014 check SBB before you travel"_s;
        QTest::newRow("credit, de") << Strings::attribution(u"de"_s)
                                    << u"Daten: opentransportdata.swiss \u2014 vor der Reise SBB prüfen"_s;
        // The abbreviation in the credit follows the same rule, SBB in German and CFF in French,
        // while the name of the data source is not translated.
        QTest::newRow("credit, fr") << Strings::attribution(u"fr"_s)
                                    << u"Données : opentransportdata.swiss \u2014 vérifiez auprès des CFF avant de voyager"_s;

        // This text makes promises about what is sent and what is not. All three languages are
        // compared in full, so a promise cannot be dropped from one translation unnoticed.
        QTest::newRow("telemetry, en")
            << Strings::telemetryExplanation(u"en"_s)
            << u"Counts only \u2014 never a station name, a route or a location. Your saved stations are sent to "
               u"opentransportdata.swiss to look up departures, and never to us."_s;
        QTest::newRow("telemetry, de")
            << Strings::telemetryExplanation(u"de"_s)
            << u"Nur Zahlen \u2014 nie ein Haltestellenname, eine Strecke oder ein Standort. Deine gespeicherten "
               u"Haltestellen gehen an opentransportdata.swiss, um Abfahrten abzurufen, und nie an uns."_s;
        QTest::newRow("telemetry, fr")
            << Strings::telemetryExplanation(u"fr"_s)
            << u"Des comptages uniquement \u2014 jamais un nom de gare, un trajet ni une position. Vos gares "
               u"enregistrées sont transmises à opentransportdata.swiss pour obtenir les départs, et jamais à nous."_s;

        // Escapes, so that a look-alike character in the source cannot pass.
        QTest::newRow("ellipsis") << Strings::addConnection(u"fr"_s) << u"Ajouter une liaison\u2026"_s;
        // The ellipsis is the single character U+2026. Three separate dots look almost the same
        // but would fail the comparison.
        QTest::newRow("ellipsis after searching") << Strings::searching(u"de"_s) << u"Suche läuft\u2026"_s;
        // This text uses the curved apostrophe U+2019, while others, such as the location text
        // below, use the plain one. The difference is part of the wording, and replacing one kind
        // by the other throughout would break rows here.
        QTest::newRow("typographic apostrophe at login, en")
            << Strings::launchAtLoginLaunchesAnyway(u"en"_s)
            << u"Dovrel still starts at login. Remove it from your desktop\u2019s startup applications."_s;
        QTest::newRow("typographic apostrophe at login, fr")
            << Strings::launchAtLoginLaunchesAnyway(u"fr"_s)
            << u"Dovrel se lance encore \u00e0 l\u2019ouverture de session. Retirez-le des applications au "
               u"d\u00e9marrage de votre environnement de bureau."_s;
        QTest::newRow("plain apostrophe for location") << Strings::locationDenied(u"en"_s)
                                                       << u"Dovrel does not have permission for your location. "
                                                          u"It can only be granted in your desktop's privacy settings."_s;
        // This is also about starting at login and also in French, but has the plain apostrophe,
        // so neither the language nor the subject decides which one is used.
        QTest::newRow("plain apostrophe elsewhere") << Strings::launchAtLogin(u"fr"_s)
                                                    << u"Lancer \u00e0 l'ouverture de session"_s;
        // U+2192 is the same arrow that the platform rows further up contain as a literal
        // character; the escape makes clear which one is meant.
        QTest::newRow("arrow") << Strings::platformChange(u"A"_s, u"1"_s, u"2"_s, u"de"_s) << u"A: Gleis 1 \u2192 2"_s;
    }

    void webNamesAndTypography()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The desktop's settings, not those of another system; the update check's text says what its
    // request really carries (the updater's tests check the request).
    void textsAboutThisSystem_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        QTest::newRow("location")
            << Strings::locationExplanation(u"en"_s)
            << u"Dovrel then shows the connection leaving from the stop you are nearest. "
               u"Your position is worked out on this computer and is never transmitted."_s;
        QTest::newRow("location services off")
            << Strings::locationServicesOff(u"en"_s)
            << u"Location services are switched off on this computer. Switch them on in your desktop's privacy "
               u"settings, and Dovrel can then use your position."_s;
        QTest::newRow("location settings") << Strings::openSystemSettings(u"en"_s) << u"Open Location Settings"_s;
        // The counterpart to the text for an app that still starts: here the entry is off and the
        // user is told to switch it on. Both point to the startup applications of the desktop.
        QTest::newRow("not launching")
            << Strings::launchAtLoginWillNotLaunch(u"en"_s)
            << u"Dovrel\u2019s autostart entry is switched off, so it does not start at login yet. Switch it on in "
               u"your desktop\u2019s startup applications."_s;
        QTest::newRow("updates")
            << Strings::updatesExplanation(u"en"_s)
            << u"Dovrel looks for new versions in a signed feed and tells you when one is out; it installs nothing "
               u"itself. A check fetches the feed and sends nothing else."_s;
        // The translations are checked in full because they repeat two statements of fact: nothing
        // is installed by the app itself, and a check sends nothing beyond the request for the
        // feed.
        QTest::newRow("updates, de")
            << Strings::updatesExplanation(u"de"_s)
            << u"Dovrel sucht in einem signierten Feed nach neuen Versionen und sagt dir, wenn eine erschienen ist; "
               u"selbst installiert es nichts. Eine Suche ruft den Feed ab und \u00fcbermittelt sonst nichts."_s;
        QTest::newRow("updates, fr")
            << Strings::updatesExplanation(u"fr"_s)
            << u"Dovrel cherche les nouvelles versions dans un flux sign\u00e9 et vous pr\u00e9vient quand l'une "
               u"d'elles para\u00eet ; il n'installe rien lui-m\u00eame. Une recherche r\u00e9cup\u00e8re le flux "
               u"et ne transmet rien d'autre."_s;
    }

    void textsAboutThisSystem()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Makes a row for each pairing of language and text. With the three supported languages and
    // seven texts that gives 21 rows, and a language added to supported() is covered without a
    // change here.
    void noTextNamesAnotherSystem_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &language : Strings::supported()) {
            const QList<std::pair<const char *, QString>> texts {
                {"location", Strings::locationExplanation(language)},
                {"denied", Strings::locationDenied(language)},
                {"services off", Strings::locationServicesOff(language)},
                {"settings button", Strings::openSystemSettings(language)},
                {"not launching", Strings::launchAtLoginWillNotLaunch(language)},
                {"launching anyway", Strings::launchAtLoginLaunchesAnyway(language)},
                {"updates", Strings::updatesExplanation(language)},
            };
            // The language goes into the row name because the seven short names repeat for each
            // language; without it a failure would not show which translation is meant.
            for (const auto &[name, text] : texts)
                QTest::newRow(qPrintable(language + u", "_s + QString::fromUtf8(name))) << text;
        }
    }

    void noTextNamesAnotherSystem()
    {
        QFETCH(QString, text);
        static const QRegularExpression otherSystem(
            u"\\bMac\\b|macOS|App Store|System ?[Ss]ettings|Systemeinstellungen|R\u00e9glages Syst\u00e8me|\u25b8"_s);
        // The full text is given as the message, since the failed condition alone would not show
        // which words matched.
        QVERIFY2(!otherSystem.match(text).hasMatch(), qPrintable(text));
    }

    // The text functions take a code as it is and do not interpret it. Upper case, a region or a
    // leading space is enough to end in English, so a raw system language has to go through
    // resolvedLanguage() first.
    void onlyExactCodesChooseALanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");

        QTest::newRow("de") << u"de"_s << u"2 Umstiege weniger als bei der Verbindung um 07:00"_s;
        QTest::newRow("fr") << u"fr"_s << u"2 changements de moins que la liaison de 07:00"_s;
        const auto english = u"2 changes fewer than the 07:00"_s;
        // The list includes en itself next to codes that merely fall back to it, and all must give
        // the same sentence. The quotes in the row name make the empty code and the space in front
        // of de visible.
        for (const auto &code : {u"en"_s, QString(), u"it"_s, u"DE"_s, u"Fr"_s, u"de-CH"_s, u"fr_CH"_s, u" de"_s})
            QTest::newRow(qPrintable(u"'"_s + code + u"' is English"_s)) << code << english;
    }

    void onlyExactCodesChooseALanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(Strings::changesFewerThan(2, u"07:00"_s, code), expected);
    }

    // Each row is a list in order of preference. The region after the hyphen is ignored, and the
    // result is a plain code that the text functions accept.
    void resolvedLanguage_data()
    {
        QTest::addColumn<QList<QString>>("preferred");
        QTest::addColumn<QString>("expected");

        QTest::newRow("regional German first") << QList<QString>{u"de-CH"_s, u"en-GB"_s} << u"de"_s;
        // Italian is not supported and is skipped rather than ending the search, so the second
        // entry decides and gives fr.
        QTest::newRow("first supported entry wins") << QList<QString>{u"it-CH"_s, u"fr-CH"_s} << u"fr"_s;
        QTest::newRow("upper case") << QList<QString>{u"EN-us"_s} << u"en"_s;
        // Both entries are supported here, so the order decides: fr-CA comes first and wins,
        // although de would be an exact match.
        QTest::newRow("Canadian French") << QList<QString>{u"fr-CA"_s, u"de"_s} << u"fr"_s;
        QTest::newRow("unsupported only") << QList<QString>{u"it"_s} << u"en"_s;
        // A single d is not taken as the beginning of de. The language part has to match as a
        // whole.
        QTest::newRow("single letter") << QList<QString>{u"d"_s} << u"en"_s;
        // An empty entry is passed over like an unsupported one and does not lead straight to
        // English.
        QTest::newRow("empty entry then German") << QList<QString>{QString(), u"de"_s} << u"de"_s;
        QTest::newRow("empty list") << QList<QString>{} << u"en"_s;
    }

    void resolvedLanguage()
    {
        QFETCH(QList<QString>, preferred);
        QFETCH(QString, expected);
        QCOMPARE(Strings::resolvedLanguage(preferred), expected);
    }

    void languagePicker()
    {
        // The order is checked along with the content: English first, then German and French.
        QCOMPARE(Strings::supported(), (QList<QString>{u"en"_s, u"de"_s, u"fr"_s}));
        QCOMPARE(Strings::languageName(u"en"_s), u"English"_s);
        QCOMPARE(Strings::languageName(u"de"_s), u"Deutsch"_s);
        QCOMPARE(Strings::languageName(u"fr"_s), u"Fran\u00e7ais"_s);
        // Names are given in their own language, and an unknown code gets the name English. That
        // agrees with the texts, which also turn to English for it.
        QCOMPARE(Strings::languageName(u"it"_s), u"English"_s);
    }
};

// Starts the tests without a graphical application, so they need no display. The class with
// Q_OBJECT is defined in this .cpp, which is why the output of moc is included below it.
QTEST_GUILESS_MAIN(StringsTests)
#include "StringsTests.moc"
