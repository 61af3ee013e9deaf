/*
 * Holds the interface texts in English, German and French and returns the one for the language
 * code given with each call. No current language is stored, so a caller passes the code every
 * time, and a switch of language shows once the texts are fetched again. resolvedLanguage() turns
 * a list of preferred tags into one of the supported codes; that code then goes to the text
 * functions, which hand their three versions to pick(). Values such as times, counts and file
 * paths are joined to the text as given, without further formatting.
 */
#include "DovrelCore/Strings.h"

namespace DovrelCore::Strings {

using namespace Qt::Literals::StringLiterals;

namespace {

// Web names of the rail operator's site and of the open-data platform that serves the timetable.
QString operatorSite()
{
    return u"SBB.ch"_s;
}

// The site has a French name of its own, so French texts use this one in place of operatorSite().
QString operatorSiteFrench()
{
    return u"CFF.ch"_s;
}

// Kept in one place because both the telemetry explanation and the attribution name the platform.
QString platformDomain()
{
    return u"opentransportdata.swiss"_s;
}

// Exact comparison on purpose: regional tags and other spellings get English.
QString pick(const QString &language, const QString &english, const QString &german, const QString &french)
{
    if (language == u"de"_s)
        return german;
    if (language == u"fr"_s)
        return french;
    return english;
}

} // namespace

const QList<QString> &supported()
{
    // Built on the first call and then shared, so the returned reference stays valid until the
    // program ends. A new language needs an entry here and also a branch in pick(); with the entry
    // alone, its code would resolve but show English.
    static const QList<QString> codes{u"en"_s, u"de"_s, u"fr"_s};
    return codes;
}

// The order of `preferred` decides, not that of supported(): "it-CH", "fr-CH", "de" gives "fr",
// since "it" is not supported and "fr" comes next. An empty list, or one without a match, gives
// "en".
QString resolvedLanguage(const QList<QString> &preferred)
{
    for (const auto &tag : preferred) {
        // Two lower-case characters drop region and script, so "de-CH" and "DE_ch" both become
        // "de", the form that pick() compares with.
        const auto prefix = tag.left(2).toLower();
        if (supported().contains(prefix))
            return prefix;
    }
    return u"en"_s;
}

// Here the code selects the language being named, not the language of the interface, so each name
// is written in its own language. An unknown code gives "English".
QString languageName(const QString &code)
{
    return pick(code, u"English"_s, u"Deutsch"_s, u"Français"_s);
}

QString noDepartures(const QString &language)
{
    return pick(language, u"No departures found"_s, u"Keine Abfahrten gefunden"_s, u"Aucun départ trouvé"_s);
}

QString arrivesEarlierThan(const QString &time, const QString &language)
{
    // The time comes last in all three languages, so one append after pick() serves them all; each
    // text therefore ends in a space. A language that puts the time elsewhere would need it inside
    // its own text, as sampleTrips() does with the file name.
    return pick(language, u"Arrives earlier than the "_s, u"Kommt früher an als die Verbindung um "_s,
                u"Arrive plus tôt que la liaison de "_s)
        + time;
}

QString changesFewerThan(int count, const QString &time, const QString &language)
{
    // The singular spells the number out as a word, so the count is not put in front. Other counts
    // take the plural form: 2 with "10:15" gives "2 changes fewer than the 10:15".
    if (count == 1) {
        return pick(language, u"One change fewer than the "_s, u"Ein Umstieg weniger als bei der Verbindung um "_s,
                    u"Un changement de moins que la liaison de "_s)
            + time;
    }
    return QString::number(count)
        + pick(language, u" changes fewer than the "_s, u" Umstiege weniger als bei der Verbindung um "_s,
               u" changements de moins que la liaison de "_s)
        + time;
}

QString lineCancelled(const QString &line, const QString &language)
{
    // The line name comes first in each language, so the texts begin with a space. cancelled() is
    // the variant that stands alone, without the line and without that space.
    return line + pick(language, u" is cancelled"_s, u" fällt aus"_s, u" est supprimé"_s);
}

QString lineUnplanned(const QString &line, const QString &language)
{
    return line + pick(language, u" is not running to plan"_s, u" verkehrt nicht nach Plan"_s, u" ne circule pas comme prévu"_s);
}

QString platformChange(const QString &stop, const QString &from, const QString &to, const QString &language)
{
    // French puts a space before the colon, so the colon belongs to the translated part. For stop
    // "Bern", from "3" and to "5" the English result is "Bern: track 3 → 5". Whether the two
    // tracks differ is not checked here; StopCall::quayChanged() answers that for a stop call.
    return stop + pick(language, u": track "_s, u": Gleis "_s, u" : voie "_s) + from + u" → "_s + to;
}

QString staleTimes(const QString &language)
{
    // Worded as a possibility, since it says that the times may be old and not that they are
    // wrong.
    return pick(language, u"Times may be out of date"_s, u"Zeiten möglicherweise nicht aktuell"_s,
                u"Horaires peut-être obsolètes"_s);
}

QString openOnSBB(const QString &language)
{
    // The site name is joined inside each argument because German continues after it and French
    // uses another name.
    return pick(language, u"Open on "_s + operatorSite(), u"Auf "_s + operatorSite() + u" öffnen"_s,
                u"Ouvrir sur "_s + operatorSiteFrench());
}

QString noConnections(const QString &language)
{
    return pick(language, u"No connections yet"_s, u"Noch keine Verbindungen"_s, u"Aucune liaison enregistrée"_s);
}

QString addConnection(const QString &language)
{
    return pick(language, u"Add connection…"_s, u"Verbindung hinzufügen…"_s, u"Ajouter une liaison…"_s);
}

QString settings(const QString &language)
{
    // Carries an ellipsis, unlike settingsTitle(), so the two are not interchangeable.
    return pick(language, u"Settings…"_s, u"Einstellungen…"_s, u"Réglages…"_s);
}

QString platform(const QString &language)
{
    // A word on its own with a capital; platformChange() has its own lower-case wording for use
    // within a line.
    return pick(language, u"Track"_s, u"Gleis"_s, u"Voie"_s);
}

QString checkForUpdates(const QString &language)
{
    return pick(language, u"Check for updates…"_s, u"Nach Updates suchen…"_s, u"Rechercher des mises à jour…"_s);
}

QString quit(const QString &language)
{
    return pick(language, u"Quit Dovrel"_s, u"Dovrel beenden"_s, u"Quitter Dovrel"_s);
}

QString openTimetable(const QString &language)
{
    return pick(language, u"Open in the SBB timetable"_s, u"Im SBB-Fahrplan öffnen"_s, u"Ouvrir dans l'horaire CFF"_s);
}

QString cancelled(const QString &language)
{
    return pick(language, u"cancelled"_s, u"fällt aus"_s, u"supprimé"_s);
}

QString sampleTrips(const QString &configurationFile, const QString &language)
{
    // The file name stands in the middle of the sentence, at a different place in each language,
    // so every version is joined separately. Neighbouring literals merge into one at compile time
    // and share the _s of the last piece; each piece must keep its trailing space or two words run
    // together.
    return pick(language,
                u"These are sample trips, not real departures. Put your API key for the timetable service into "_s
                    + configurationFile + u" to see real departures."_s,
                u"Das sind Beispielverbindungen, keine echten Abfahrten. Trage deinen API-Schlüssel für den "
                u"Fahrplandienst in "_s
                    + configurationFile + u" ein, um echte Abfahrten zu sehen."_s,
                u"Ce sont des liaisons d'exemple, pas de vrais départs. Indiquez votre clé API du service "
                u"d'horaires dans "_s
                    + configurationFile + u" pour voir les vrais départs."_s);
}

QString from(const QString &language)
{
    return pick(language, u"From"_s, u"Von"_s, u"De"_s);
}

QString to(const QString &language)
{
    return pick(language, u"To"_s, u"Nach"_s, u"À"_s);
}

QString searchOrigin(const QString &language)
{
    return pick(language, u"Search departure station"_s, u"Abfahrtsort suchen"_s, u"Rechercher le départ"_s);
}

QString searchDestination(const QString &language)
{
    return pick(language, u"Search destination"_s, u"Ziel suchen"_s, u"Rechercher la destination"_s);
}

QString departureStations(const QString &language)
{
    return pick(language, u"Departure stations"_s, u"Abfahrtsorte"_s, u"Gares de départ"_s);
}

QString destinations(const QString &language)
{
    return pick(language, u"Destinations"_s, u"Ziele"_s, u"Destinations"_s);
}

QString typeTwoLetters(const QString &language)
{
    // The minimum of two is written out as a word in each language, so a different minimum for the
    // search means editing all three texts.
    return pick(language, u"Type at least two letters."_s, u"Mindestens zwei Buchstaben eingeben."_s,
                u"Saisissez au moins deux lettres."_s);
}

QString searching(const QString &language)
{
    return pick(language, u"Searching…"_s, u"Suche läuft…"_s, u"Recherche…"_s);
}

QString noStations(const QString &language)
{
    return pick(language, u"No stations found."_s, u"Keine Haltestellen gefunden."_s, u"Aucune gare trouvée."_s);
}

QString pickTwoDifferent(const QString &language)
{
    // Covers a choice where both ends are the same station; duplicate() is the message for a pair
    // that is already saved.
    return pick(language, u"Pick two different stations."_s, u"Bitte zwei verschiedene Haltestellen wählen."_s,
                u"Choisissez deux gares différentes."_s);
}

QString cancel(const QString &language)
{
    return pick(language, u"Cancel"_s, u"Abbrechen"_s, u"Annuler"_s);
}

QString save(const QString &language)
{
    return pick(language, u"Save"_s, u"Sichern"_s, u"Enregistrer"_s);
}

QString settingsTitle(const QString &language)
{
    return pick(language, u"Settings"_s, u"Einstellungen"_s, u"Réglages"_s);
}

QString done(const QString &language)
{
    return pick(language, u"Done"_s, u"Fertig"_s, u"Terminé"_s);
}

QString languageSetting(const QString &language)
{
    return pick(language, u"Language"_s, u"Sprache"_s, u"Langue"_s);
}

QString connectionsSection(const QString &language)
{
    return pick(language, u"Connections"_s, u"Verbindungen"_s, u"Liaisons"_s);
}

QString dataSection(const QString &language)
{
    return pick(language, u"Data"_s, u"Daten"_s, u"Données"_s);
}

QString showPlatform(const QString &language)
{
    return pick(language, u"Show the track in the menu bar"_s, u"Gleis in der Menüleiste anzeigen"_s,
                u"Afficher la voie dans la barre des menus"_s);
}

QString transferPenaltySetting(const QString &language)
{
    return pick(language, u"Avoid changes"_s, u"Umstiege vermeiden"_s, u"Éviter les changements"_s);
}

QString transferPenaltyExplanation(const QString &language)
{
    // Describes how connections are chosen: a longer journey is accepted to save a change,
    // otherwise the earliest arrival wins. The text has to follow if that rule changes.
    return pick(language,
                u"How much longer you will travel to save a change. "
                u"Otherwise Dovrel shows whichever connection arrives earliest."_s,
                u"Wie viel länger du unterwegs sein willst, um einen Umstieg zu sparen. "
                u"Sonst zeigt Dovrel die Verbindung, die am frühesten ankommt."_s,
                u"Combien de temps supplémentaire vous acceptez pour éviter un changement. "
                u"Sinon, Dovrel affiche la liaison qui arrive le plus tôt."_s);
}

QString transferPenaltyOption(int percent, const QString &language)
{
    // The two ends of the scale get words instead of a percentage: 100 percent longer is twice the
    // time, and 0 accepts no extra time. They are tested before the general text, which would
    // otherwise read "Up to 100% longer" or "Up to 0% longer".
    if (percent == 100)
        return pick(language, u"Up to twice as long"_s, u"Bis zu doppelt so lange"_s, u"Jusqu'au double du temps"_s);
    if (percent == 0)
        return pick(language, u"Always the earliest arrival"_s, u"Immer die früheste Ankunft"_s,
                    u"Toujours l'arrivée la plus tôt"_s);
    const auto number = QString::number(percent);
    // The number is joined inside each version because words follow it: 25 gives "Up to 25%
    // longer". The value is not checked against a range.
    return pick(language, u"Up to "_s + number + u"% longer"_s, u"Bis zu "_s + number + u"% länger"_s,
                u"Jusqu'à "_s + number + u"% de plus"_s);
}

QString autoNearest(const QString &language)
{
    return pick(language, u"Pick the nearest connection automatically"_s,
                u"Nächstgelegene Verbindung automatisch wählen"_s,
                u"Choisir automatiquement la liaison la plus proche"_s);
}

QString locationExplanation(const QString &language)
{
    // Makes a promise to the user that the position stays on the computer, so code that handles
    // the position has to keep to it.
    return pick(language,
                u"Dovrel then shows the connection leaving from the stop you are nearest. "
                u"Your position is worked out on this computer and is never transmitted."_s,
                u"Dovrel zeigt dann die Verbindung, die bei der nächstgelegenen Haltestelle abfährt. "
                u"Dein Standort wird auf diesem Computer ausgewertet und nie übermittelt."_s,
                u"Dovrel affiche alors la liaison qui part de l'arrêt le plus proche. "
                u"Votre position est traitée sur cet ordinateur et n'est jamais transmise."_s);
}

QString locationDenied(const QString &language)
{
    // For a missing permission, which the user can grant only in the desktop's settings;
    // locationServicesOff() is for the service being off for the whole computer.
    return pick(language,
                u"Dovrel does not have permission for your location. "
                u"It can only be granted in your desktop's privacy settings."_s,
                u"Dovrel hat keine Berechtigung für den Standort. "
                u"Die Freigabe geht nur über die Datenschutzeinstellungen deines Desktops."_s,
                u"Dovrel n'a pas l'autorisation de localisation. "
                u"Elle ne peut être accordée que dans les paramètres de confidentialité "
                u"de votre environnement de bureau."_s);
}

QString locationServicesOff(const QString &language)
{
    return pick(language,
                u"Location services are switched off on this computer. "
                u"Switch them on in your desktop's privacy settings, and Dovrel can then use your position."_s,
                u"Die Ortungsdienste sind auf diesem Computer ausgeschaltet. "
                u"Schalte sie in den Datenschutzeinstellungen deines Desktops ein, "
                u"dann kann Dovrel deinen Standort verwenden."_s,
                u"Le service de localisation est désactivé sur cet ordinateur. "
                u"Activez-le dans les paramètres de confidentialité de votre environnement de bureau, "
                u"et Dovrel pourra alors utiliser votre position."_s);
}

QString openSystemSettings(const QString &language)
{
    return pick(language, u"Open Location Settings"_s, u"Standorteinstellungen öffnen"_s,
                u"Ouvrir les réglages de localisation"_s);
}

QString keepManualChoice(const QString &language)
{
    // Ends in "for" in every language and needs a duration after it, in the form minutes()
    // returns, such as "30 minutes".
    return pick(language, u"Keep a manual choice for"_s, u"Manuelle Wahl behalten für"_s,
                u"Conserver le choix manuel pendant"_s);
}

QString minutes(int count, const QString &language)
{
    // The number comes first in each language, so it is joined once in front and each text starts
    // with a space.
    return QString::number(count) + pick(language, u" minutes"_s, u" Minuten"_s, u" minutes"_s);
}

QString launchAtLogin(const QString &language)
{
    return pick(language, u"Launch at login"_s, u"Beim Anmelden starten"_s, u"Lancer à l'ouverture de session"_s);
}

QString launchAtLoginWillNotLaunch(const QString &language)
{
    // For the case where Dovrel does not start at login because its autostart entry is off.
    // launchAtLoginLaunchesAnyway() is the reverse, where it still starts, so mixing them up would
    // send the user to do the opposite.
    return pick(language,
                u"Dovrel’s autostart entry is switched off, so it does not start at login yet. "
                u"Switch it on in your desktop’s startup applications."_s,
                u"Der Autostart-Eintrag von Dovrel ist ausgeschaltet, "
                u"daher startet Dovrel noch nicht bei der Anmeldung. "
                u"Schalten Sie ihn in den Autostart-Programmen Ihres Desktops ein."_s,
                u"L’entrée de démarrage automatique de Dovrel est désactivée : Dovrel ne se lance donc pas encore "
                u"à l’ouverture de session. "
                u"Activez-la dans les applications au démarrage de votre environnement de bureau."_s);
}

QString launchAtLoginLaunchesAnyway(const QString &language)
{
    return pick(language,
                u"Dovrel still starts at login. "
                u"Remove it from your desktop’s startup applications."_s,
                u"Dovrel startet weiterhin bei der Anmeldung. "
                u"Entfernen Sie es aus den Autostart-Programmen Ihres Desktops."_s,
                u"Dovrel se lance encore à l’ouverture de session. "
                u"Retirez-le des applications au démarrage de votre environnement de bureau."_s);
}

QString telemetryToggle(const QString &language)
{
    return pick(language, u"Send anonymous usage counts"_s, u"Anonyme Nutzungszahlen senden"_s,
                u"Envoyer des statistiques anonymes"_s);
}

QString telemetryExplanation(const QString &language)
{
    // Tells the user what is and is not sent, so a new field in a Signal has to be weighed against
    // this wording. The buckets and tags in Signal.h fit it, as they have no place for a station
    // name, a route or a position.
    return pick(language,
                u"Counts only — never a station name, a route or a location. "
                u"Your saved stations are sent to "_s + platformDomain() + u" to look up departures, and never to us."_s,
                u"Nur Zahlen — nie ein Haltestellenname, eine Strecke oder ein Standort. "
                u"Deine gespeicherten Haltestellen gehen an "_s + platformDomain() + u", um Abfahrten abzurufen, und nie an uns."_s,
                u"Des comptages uniquement — jamais un nom de gare, un trajet ni une position. "
                u"Vos gares enregistrées sont transmises à "_s + platformDomain() + u" pour obtenir les départs, et jamais à nous."_s);
}

QString updatesToggle(const QString &language)
{
    return pick(language, u"Check for updates automatically"_s, u"Automatisch nach Updates suchen"_s,
                u"Rechercher automatiquement les mises à jour"_s);
}

QString updatesExplanation(const QString &language)
{
    // Promises that a check only fetches the feed and that nothing is installed, so a change to
    // the update check may need a change here in all three languages.
    return pick(language,
                u"Dovrel looks for new versions in a signed feed and tells you when one is out; "
                u"it installs nothing itself. "
                u"A check fetches the feed and sends nothing else."_s,
                u"Dovrel sucht in einem signierten Feed nach neuen Versionen und sagt dir, wenn eine erschienen ist; "
                u"selbst installiert es nichts. Eine Suche ruft den Feed ab und übermittelt sonst nichts."_s,
                u"Dovrel cherche les nouvelles versions dans un flux signé et vous prévient quand l'une d'elles paraît ; "
                u"il n'installe rien lui-même. Une recherche récupère le flux et ne transmet rien d'autre."_s);
}

QString firstRunTitle(const QString &language)
{
    return pick(language, u"Before you start"_s, u"Bevor es losgeht"_s, u"Avant de commencer"_s);
}

QString firstRunAccept(const QString &language)
{
    return pick(language, u"Got it"_s, u"Alles klar"_s, u"C'est compris"_s);
}

QString privacy(const QString &language)
{
    return pick(language, u"Privacy"_s, u"Datenschutz"_s, u"Confidentialité"_s);
}

QString terms(const QString &language)
{
    return pick(language, u"Terms"_s, u"Nutzungsbedingungen"_s, u"Conditions"_s);
}

QString attribution(const QString &language)
{
    // The platform name is the same in each version, but French calls the operator CFF where the
    // others say SBB.
    return pick(language, u"Data: "_s + platformDomain() + u" — check SBB before you travel"_s,
                u"Daten: "_s + platformDomain() + u" — vor der Reise SBB prüfen"_s,
                u"Données : "_s + platformDomain() + u" — vérifiez auprès des CFF avant de voyager"_s);
}

QString limitReached(int count, const QString &language)
{
    const auto number = QString::number(count);
    // The limit comes in as `count` instead of being written into the text, so it can change
    // without touching the translations.
    return pick(language, u"Dovrel holds up to "_s + number + u" connections. Remove one before adding another."_s,
                u"Dovrel speichert bis zu "_s + number + u" Verbindungen. Entferne eine, um Platz zu schaffen."_s,
                u"Dovrel enregistre jusqu'à "_s + number + u" liaisons. Supprimez-en une pour continuer."_s);
}

QString duplicate(const QString &language)
{
    return pick(language, u"That connection is already saved."_s, u"Diese Verbindung ist bereits gespeichert."_s,
                u"Cette liaison est déjà enregistrée."_s);
}

QString changeNotSaved(const QString &file, const QString &language)
{
    // Gives the user a translated message with the path and a hint on what to check, whereas
    // StorageError::description() is in English only. The path is inserted unchanged, so it should
    // be in a form the user can find.
    return pick(language,
                u"Dovrel could not save this change to "_s + file
                    + u". Check that the file and its folder can be written."_s,
                u"Dovrel konnte diese Änderung nicht in "_s + file
                    + u" speichern. Prüfe, ob die Datei und ihr Ordner beschreibbar sind."_s,
                u"Dovrel n'a pas pu enregistrer cette modification dans "_s + file
                    + u". Vérifiez que le fichier et son dossier sont accessibles en écriture."_s);
}

} // namespace DovrelCore::Strings
