/*
 * Implements the login item as a desktop entry file in the autostart folder. status() derives its
 * answer from the file's keys on each call, registerItem() writes the whole file and
 * unregisterItem() deletes it. DesktopEntry does the parsing, quoting and escaping, and
 * entryPath() ties the three operations to the same file. Nothing is cached, so edits made by the
 * desktop's settings show up at the next read.
 */
#include "AshvarneLoginItem/SystemLoginItem.h"

#include "AshvarneLoginItem/DesktopEntry.h"
#include "AshvarneLoginItem/LoginItemError.h"
#include "XDGBaseDirectory/XDGBaseDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace AshvarneLoginItem {

namespace {

// Either key is enough to switch the entry off. A missing key yields an empty text, which matches
// neither, so an entry without both counts as switched on.
bool isSwitchedOff(const QHash<QString, QString> &keys)
{
    return keys.value(u"Hidden"_s).trimmed() == u"true"_s
        || keys.value(u"X-GNOME-Autostart-enabled"_s).trimmed() == u"false"_s;
}

bool programExists(const QString &program)
{
    // An absolute path must exist as given; a bare name is searched for in the executable path.
    if (QFileInfo(program).isAbsolute())
        return QFileInfo::exists(program);
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

// Needs a living QCoreApplication, since applicationFilePath() has no path to give without one.
SystemLoginItem::SystemLoginItem(Description description)
    : SystemLoginItem(QCoreApplication::applicationFilePath(),
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName(), std::move(description))
{
}

SystemLoginItem::SystemLoginItem(QString programPath, QString entryName, Description description)
    : programPath(std::move(programPath))
    , entryName(std::move(entryName))
    , description(std::move(description))
{
}

LoginItemStatus SystemLoginItem::status() const
{
    const QHash<QString, QString> keys = DesktopEntry::mainGroup(entryContents());
    // Covers a missing file, an unreadable one and one without keys in its main group.
    if (keys.isEmpty())
        return LoginItemStatus::notRegistered;
    // Tested before the program, so a switched-off entry whose program is gone still reports
    // requiresApproval.
    if (isSwitchedOff(keys))
        return LoginItemStatus::requiresApproval;
    const auto program = DesktopEntry::programOf(keys.value(u"Exec"_s));
    if (!program || !programExists(*program))
        return LoginItemStatus::notFound;
    return LoginItemStatus::enabled;
}

void SystemLoginItem::registerItem()
{
    // Also stops an empty path, which is not absolute.
    if (!QFileInfo(programPath).isAbsolute())
        throw LoginItemError(u"The program's location is unknown, so it cannot be started at login."_s);
    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder))
        throw LoginItemError(u"Could not create the folder %1."_s.arg(QDir::toNativeSeparators(folder)));

    // Adjacent literals join before any + is applied, so each "\n" and the key after it form one
    // string. Values from the description are escaped, which keeps a line break in a name from
    // starting a new key.
    const QString entry = u"[Desktop Entry]\n"_s
        u"Type=Application\n"_s
        u"Name="_s + DesktopEntry::escaped(description.name) + u"\n"_s
        u"Comment="_s + DesktopEntry::escaped(description.comment) + u"\n"_s
        u"Icon="_s + DesktopEntry::escaped(description.icon) + u"\n"_s
        u"Exec="_s + DesktopEntry::execStarting(programPath) + u"\n"_s
        u"X-GNOME-Autostart-enabled=true\n"_s;
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failure
    // at any of the three steps leaves the earlier entry in place. The order matters: commit() is
    // reached only after a successful write.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        // The two-argument arg() fills both places at once, so a %2 inside the path is not taken
        // for a placeholder.
        throw LoginItemError(u"Could not write %1: %2."_s.arg(QDir::toNativeSeparators(entryPath()),
                                                              file.errorString()));
    }
}

void SystemLoginItem::unregisterItem()
{
    QFile file(entryPath());
    // exists() follows links and is false for a dangling one, hence the separate link test. With
    // nothing there, the goal is already met and no error is thrown.
    if (!QFileInfo(file).exists() && !QFileInfo(file).isSymLink())
        return;
    if (!file.remove())
        throw LoginItemError(u"Could not remove %1: %2."_s.arg(QDir::toNativeSeparators(entryPath()),
                                                               file.errorString()));
}

QString SystemLoginItem::autostartFolder()
{
    return XDGBaseDirectory::configHome() + u"/autostart"_s;
}

QString SystemLoginItem::entryPath() const
{
    return autostartFolder() + u'/' + entryName + u".desktop"_s;
}

QByteArray SystemLoginItem::entryContents() const
{
    QFile file(entryPath());
    // A failed open is not reported; the empty result makes status() answer notRegistered.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace AshvarneLoginItem
