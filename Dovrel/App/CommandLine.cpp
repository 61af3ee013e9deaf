/*
 * Decides from the arguments whether the program runs, ends with usageError or ends after printing
 * help or the version. The order matters: the test-mode argument is taken out, the rest is parsed,
 * errors are reported, and only then are the print options answered.
 */
#include "Dovrel/App/CommandLine.h"

#include "Dovrel/Model/AppModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Dovrel::CommandLine {

namespace {

void printError(const QString &message)
{
    const QString program = QCoreApplication::applicationName();
    std::fputs(qPrintable(program + u": "_s + message + u"\nTry '"_s + program + u" --help'.\n"_s), stderr);
}

} // namespace

std::optional<int> handle(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Tells you when to leave for your usual trips on Swiss public transport.\n\n"
        u"  "_s + AppModel::testModeArgument
        + u"  Runs on fixture files, an in-memory store and a fixed clock, tuned by the\n"
          u"                     DOVREL_ environment variables."_s);
    parser.addHelpOption();
    parser.addVersionOption();

    // The test-mode argument counts only when written exactly so, which the parser cannot tell.
    QStringList rest = arguments;
    // Left in, -DovrelUITestMode would be read as a bundle of one-letter options, D, o, v and so
    // on, and be rejected.
    rest.removeAll(AppModel::testModeArgument);
    // parse() only reports an error, where process() would end the program with a status of its
    // own.
    if (!parser.parse(rest)) {
        printError(parser.errorText());
        return usageError;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printError(u"Unexpected argument '"_s + parser.positionalArguments().constFirst() + u"'."_s);
        return usageError;
    }
    // Both print and end the process; process() adds Qt's own options for --help-all.
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s))
        parser.process(rest);
    if (parser.isSet(u"version"_s))
        parser.showVersion();
    return std::nullopt;
}

} // namespace Dovrel::CommandLine
