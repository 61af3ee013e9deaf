#pragma once

#include <QList>
#include <QString>

// Every user-facing text in English, German and French. Each function takes the values the text
// needs first and the language code last: "de" gives German, "fr" French, any other code English.
namespace DovrelCore::Strings {

// The supported language codes in the order of the language picker: "en", "de", "fr".
const QList<QString> &supported();

// The first of the preferred language tags whose two-letter prefix is supported, else "en".
QString resolvedLanguage(const QList<QString> &preferred);

// The language's own name, independent of the user's language.
QString languageName(const QString &code);

// Menu model, plain-text renderer and menu panel.
QString noDepartures(const QString &language);
QString arrivesEarlierThan(const QString &time, const QString &language);
QString changesFewerThan(int count, const QString &time, const QString &language);
QString lineCancelled(const QString &line, const QString &language);
QString lineUnplanned(const QString &line, const QString &language);
QString platformChange(const QString &stop, const QString &from, const QString &to, const QString &language);
QString staleTimes(const QString &language);
QString openOnSBB(const QString &language);
QString noConnections(const QString &language);
QString addConnection(const QString &language);
QString settings(const QString &language);
QString platform(const QString &language);
QString checkForUpdates(const QString &language);
QString quit(const QString &language);
QString openTimetable(const QString &language);
QString cancelled(const QString &language);
// The menu's notice while built-in sample trips stand in for the timetable service.
QString sampleTrips(const QString &configurationFile, const QString &language);

// Add-connection window.
QString from(const QString &language);
QString to(const QString &language);
QString searchOrigin(const QString &language);
QString searchDestination(const QString &language);
QString departureStations(const QString &language);
QString destinations(const QString &language);
QString typeTwoLetters(const QString &language);
QString searching(const QString &language);
QString noStations(const QString &language);
QString pickTwoDifferent(const QString &language);
QString cancel(const QString &language);
QString save(const QString &language);

// Settings window and first-run notice.
QString settingsTitle(const QString &language);
QString done(const QString &language);
QString languageSetting(const QString &language);
QString connectionsSection(const QString &language);
QString dataSection(const QString &language);
QString showPlatform(const QString &language);
QString transferPenaltySetting(const QString &language);
QString transferPenaltyExplanation(const QString &language);
QString transferPenaltyOption(int percent, const QString &language);
QString autoNearest(const QString &language);
QString locationExplanation(const QString &language);
QString locationDenied(const QString &language);
QString locationServicesOff(const QString &language);
QString openSystemSettings(const QString &language);
QString keepManualChoice(const QString &language);
QString minutes(int count, const QString &language);
QString launchAtLogin(const QString &language);
QString launchAtLoginWillNotLaunch(const QString &language);
QString launchAtLoginLaunchesAnyway(const QString &language);
QString telemetryToggle(const QString &language);
QString telemetryExplanation(const QString &language);
QString updatesToggle(const QString &language);
QString updatesExplanation(const QString &language);
QString firstRunTitle(const QString &language);
QString firstRunAccept(const QString &language);
QString privacy(const QString &language);
QString terms(const QString &language);
QString attribution(const QString &language);

// Store refusals.
QString limitReached(int count, const QString &language);
QString duplicate(const QString &language);
// A change that could not be written to the file that keeps it.
QString changeNotSaved(const QString &file, const QString &language);

} // namespace DovrelCore::Strings
