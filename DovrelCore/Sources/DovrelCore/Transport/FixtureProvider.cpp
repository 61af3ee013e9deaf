/*
 * Serves stations and trips by parsing saved XML files anew for each request. A configured failure
 * is thrown before any file is touched; otherwise readFixture picks the file for the scenario,
 * OJPParser turns it into values and the method filters or shortens the list. Missing and
 * unreadable files raise their own exception types, which are not TransportErrors. The static
 * directory functions only propose a folder; the constructor takes whichever one the caller
 * passes.
 */
#include "DovrelCore/Transport/FixtureProvider.h"

#include "DovrelCore/Transport/OJPParser.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DovrelCore {

namespace {

const QString fixturesBesideTheProgram = u"fixtures"_s;
// Relative to the installed program's folder.
const QString installedFixtures = QString::fromUtf8(DOVREL_INSTALLED_FIXTURES);

// One form for text typed and text stored: composed, then lowered by the rules of the user's locale.
QString comparable(const QString &text)
{
    // Composing first makes a "u" followed by a combining diaeresis equal to the single character
    // "ü", so text typed either way finds "Zürich".
    return QLocale().toLower(text.normalized(QString::NormalizationForm_C));
}

} // namespace

// whatText is built from description(), which reads the name and the paths. Members are
// initialised in the order of their declaration, so whatText must stay declared last in the class.
FixtureProvider::FixtureError::FixtureError(Kind kind, QString name, QList<QString> searched)
    : errorKind(kind), fixtureName(std::move(name)), searchedPaths(std::move(searched)),
      whatText(description().toUtf8())
{
}

FixtureProvider::FixtureError FixtureProvider::FixtureError::notFound(QString name, QList<QString> searched)
{
    return FixtureError(Kind::notFound, std::move(name), std::move(searched));
}

QString FixtureProvider::FixtureError::description() const
{
    return u"No fixture named '"_s + fixtureName + u"'. Looked in:\n  "_s + searchedPaths.join(u"\n  "_s);
}

const char *FixtureProvider::FixtureError::what() const noexcept
{
    // The bytes are stored in the exception because what() returns a bare pointer, which must stay
    // valid as long as the exception does.
    return whatText.constData();
}

bool FixtureProvider::FixtureError::operator==(const FixtureError &other) const
{
    return errorKind == other.errorKind && fixtureName == other.fixtureName && searchedPaths == other.searchedPaths;
}

// As in FixtureError, whatText must stay the last declared member, since description() reads the
// other two.
FixtureProvider::FileError::FileError(QString path, QString reason)
    : filePath(std::move(path)), reason(std::move(reason)), whatText(description().toUtf8())
{
}

QString FixtureProvider::FileError::description() const
{
    return u"Could not read the fixture file "_s + filePath + u": "_s + reason;
}

const char *FixtureProvider::FileError::what() const noexcept
{
    return whatText.constData();
}

FixtureProvider::FixtureProvider(QString directory, QString scenario, std::optional<TransportError> failure)
    : fixturesDirectory(std::move(directory)), scenarioName(std::move(scenario)), failureToThrow(std::move(failure))
{
}

QCoro::Task<QList<Station>> FixtureProvider::stations(QString matching)
{
    if (failureToThrow)
        throw *failureToThrow;
    const QString text = matching.trimmed();
    if (UserPerceivedText::length(text) < 2)
        co_return QList<Station>{};

    // The typed text and both stored names go through comparable(), so the search ignores case and
    // finds the text anywhere in a name: "bern" also matches "Hinterbern".
    const QString wanted = comparable(text);
    QList<Station> found;
    for (const Station &station : OJPParser::stations(readFixture(u"locations"_s))) {
        if (comparable(station.name).contains(wanted) || comparable(station.displayName).contains(wanted))
            found.append(station);
    }
    co_return found;
}

QCoro::Task<QList<Trip>> FixtureProvider::trips(QString, QString, QDateTime, int limit)
{
    if (failureToThrow)
        throw *failureToThrow;
    const QList<Trip> all = OJPParser::trips(readFixture(u"trips"_s));
    // first() needs a count between 0 and the size, which the clamp ensures: with 3 trips, a limit
    // of 5 gives 3 and a limit of -1 gives none.
    co_return all.first(std::clamp(limit, 0, int(all.size())));
}

QString FixtureProvider::defaultDirectory()
{
    return defaultDirectory(QCoreApplication::applicationDirPath());
}

QString FixtureProvider::defaultDirectory(const QString &programFolder)
{
    const QString fromEnvironment = qEnvironmentVariable("DOVREL_FIXTURES");
    // A value from the environment wins unchecked; if it names a wrong folder, that shows only
    // when a fixture is read.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir folder(programFolder);
    if (folder.exists(fixturesBesideTheProgram))
        return folder.filePath(fixturesBesideTheProgram);
    return QDir::cleanPath(folder.filePath(installedFixtures));
}

QByteArray FixtureProvider::readFixture(const QString &request) const
{
    const QDir folder(fixturesDirectory);
    const QList<QString> candidates{
        folder.filePath(scenarioName + u'/' + request + u".xml"_s),
        folder.filePath(scenarioName + u'-' + request + u".xml"_s),
    };
    // The first path that exists decides, so the folder layout goes before the hyphenated name. A
    // folder or an unreadable file there raises an error and the second path is not tried.
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        if (QFileInfo(path).isDir())
            throw FileError(path, u"it is a folder"_s);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(path, file.errorString());
        return file.readAll();
    }
    throw FixtureError::notFound(scenarioName + u'/' + request, candidates);
}

} // namespace DovrelCore
