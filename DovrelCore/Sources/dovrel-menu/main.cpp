// Prints the menu that the core builds from fixture files, as plain text.

#include "DovrelCore/Clock.h"
#include "DovrelCore/Dovrel.h"
#include "DovrelCore/MenuRenderer.h"
#include "DovrelCore/Scenario.h"
#include "DovrelCore/Transport/FixtureProvider.h"
#include "DovrelCore/Transport/InternetDateTime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// Exit status for a command line that cannot be used, whether the parser or a UsageError rejects
// it.
constexpr int usageError = 2;

// Thrown from wherever an option is read and caught in main, which prints the message to stderr
// behind the program name.
struct UsageError {
    QString message;
};

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// toInt() clears ok for empty, fractional and overflowing text, so "8.5" ends in the error that
// names the option. Negative numbers pass; a caller that needs a range checks it itself.
int integer(const QString &option, const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw UsageError{u"--"_s + option + u" needs a whole number, not '"_s + value + u"'"_s};
    return number;
}

Coordinate position(const QString &value)
{
    const QStringList parts = value.split(u',');
    bool latitudeOk = false;
    bool longitudeOk = false;
    // With any number of parts other than two, both flags stay false, so "47.3" and "47,8,5" fail
    // in the same check as unreadable numbers.
    const double latitude = parts.size() == 2 ? parts[0].trimmed().toDouble(&latitudeOk) : 0.0;
    const double longitude = parts.size() == 2 ? parts[1].trimmed().toDouble(&longitudeOk) : 0.0;
    // The limits themselves are allowed: 90 and -180 pass, 90.5 does not.
    if (!latitudeOk || !longitudeOk || std::abs(latitude) > 90.0 || std::abs(longitude) > 180.0)
        throw UsageError{u"--position needs LAT,LON in degrees, not '"_s + value + u"'"_s};
    return Coordinate{latitude, longitude};
}

// waitFor() runs a Qt event loop until the task is done, so a QCoreApplication must exist by now.
// It also keeps both references valid for as long as the task uses them.
QString render(const QString &fixtures, const Scenario::Golden &golden)
{
    return MenuRenderer{golden.language}.render(QCoro::waitFor(Scenario::menuState(fixtures, golden)));
}

QString runGolden(const QString &fixtures, const QString &name)
{
    // "all" is taken before the lookup by name. It puts a heading above each menu, while a single
    // scenario prints its menu alone.
    if (name != u"all"_s) {
        const auto golden = Scenario::goldenNamed(name);
        if (!golden)
            throw UsageError{u"no golden scenario named '"_s + name + u"'"_s};
        return render(fixtures, *golden);
    }
    QStringList blocks;
    for (const Scenario::Golden &golden : Scenario::golden())
        blocks.append(u"== "_s + golden.name + u" ==\n"_s + render(fixtures, golden));
    return blocks.join(u"\n\n"_s);
}

QString runScenario(const QCommandLineParser &parser, const QString &fixtures)
{
    QDateTime now = SystemClock().now();
    if (parser.isSet(u"now"_s)) {
        const auto parsed = InternetDateTime::parse(parser.value(u"now"_s));
        if (!parsed)
            throw UsageError{u"--now needs an ISO 8601 instant with a zone, such as 2026-08-09T12:40:00Z"_s};
        now = *parsed;
    }
    // Stays empty without --pinned, which is different from pinning connection 0.
    std::optional<int> pinned;
    if (parser.isSet(u"pinned"_s)) {
        pinned = integer(u"pinned"_s, parser.value(u"pinned"_s));
        // Indices run from 0 to size - 1: with two connections 0 and 1 pass, -1 and 2 do not.
        if (*pinned < 0 || *pinned >= Scenario::defaultConnections().size())
            throw UsageError{u"--pinned must name one of the %1 connections, counted from 0"_s.arg(
                Scenario::defaultConnections().size())};
    }
    const QString language = parser.value(u"language"_s);
    // integer() and position() throw while the arguments are still being built, so a bad --active,
    // --penalty or --position ends the run before any fixture task starts. The option defaults "0"
    // and "8" take the same path through integer().
    const MenuState state = QCoro::waitFor(Scenario::menuState(
        fixtures, parser.value(u"scenario"_s), now, std::nullopt, integer(u"active"_s, parser.value(u"active"_s)),
        language, parser.isSet(u"track"_s),
        parser.isSet(u"position"_s) ? std::optional(position(parser.value(u"position"_s))) : std::nullopt, pinned,
        integer(u"penalty"_s, parser.value(u"penalty"_s))));
    return MenuRenderer{language}.render(state);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(Dovrel::version);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Prints the menu built from fixture trips over the two example connections (Zürich Wollishofen → "
        u"St. Gallen and Bern → Zürich HB)."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {u"fixtures"_s, u"Fixtures folder (default: $DOVREL_FIXTURES, else the build tree's or the installed ones)."_s, u"DIR"_s},
        {u"scenario"_s, u"Fixture scenario to read (default: direct)."_s, u"NAME"_s, u"direct"_s},
        {u"now"_s, u"Current instant, e.g. 2026-08-09T12:40:00Z (default: the clock)."_s, u"ISO8601"_s},
        {u"language"_s, u"Language code: en, de or fr (default: en)."_s, u"CODE"_s, u"en"_s},
        {u"penalty"_s, u"Transfer penalty in percent (default: 8)."_s, u"PERCENT"_s, u"8"_s},
        {u"track"_s, u"Show the departure track in the menu-bar title."_s},
        {u"position"_s, u"Current position; the nearest connection within 2 km becomes active."_s, u"LAT,LON"_s},
        {u"pinned"_s, u"Connection picked by hand just now (0 or 1)."_s, u"INDEX"_s},
        {u"active"_s, u"Active connection without position or pick (default: 0)."_s, u"INDEX"_s, u"0"_s},
        {u"golden"_s, u"Run the golden scenario NAME, or all of them; only --fixtures applies then."_s, u"NAME"_s},
    });

    // parse() only reports errors, where process() would exit by itself, so the message gets the
    // program's prefix and the status stays 2. In return --help and --version have to be handled
    // here.
    if (!parser.parse(application.arguments())) {
        print(stderr, u"dovrel-menu: "_s + parser.errorText());
        return usageError;
    }
    // showHelp() and showVersion() end the process, so nothing below runs after them.
    if (parser.isSet(u"help"_s))
        parser.showHelp(0);
    if (parser.isSet(u"version"_s))
        parser.showVersion();
    try {
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{u"unexpected argument '"_s + parser.positionalArguments().first() + u"'"_s};
        const QString fixtures =
            parser.isSet(u"fixtures"_s) ? parser.value(u"fixtures"_s) : FixtureProvider::defaultDirectory();
        // The text is complete before print() is entered, so a UsageError leaves stdout empty.
        print(stdout, parser.isSet(u"golden"_s) ? runGolden(fixtures, parser.value(u"golden"_s))
                                                : runScenario(parser, fixtures));
    } catch (const UsageError &error) {
        print(stderr, u"dovrel-menu: "_s + error.message);
        return usageError;
    }
    return 0;
}
