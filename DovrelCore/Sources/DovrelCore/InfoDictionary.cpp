/*
 * Merges INI files into one table at construction and answers text lookups from it, so later edits
 * to the files go unseen.
 */
#include "DovrelCore/InfoDictionary.h"

#include "XDGBaseDirectory/XDGBaseDirectory.h"

#include <QCoreApplication>
#include <QSettings>

namespace DovrelCore {

using namespace Qt::Literals::StringLiterals;

InfoDictionary::InfoDictionary()
    : InfoDictionary(standardFilePaths())
{
}

InfoDictionary::InfoDictionary(const QList<QString> &filePaths)
{
    for (const auto &path : filePaths) {
        const QSettings file(path, QSettings::IniFormat);
        for (const auto &key : file.allKeys()) {
            // Inserting only absent keys lets the earlier file win.
            if (!entries.contains(key))
                entries.insert(key, file.value(key));
        }
    }
}

QList<QString> InfoDictionary::standardFilePaths()
{
    return {XDGBaseDirectory::configHome() + u"/dovrel/Info.conf"_s, QCoreApplication::applicationDirPath() + u"/Info.conf"_s};
}

std::optional<QString> InfoDictionary::value(const QString &key) const
{
    const auto found = entries.find(key);
    // QSettings reads an unquoted value with commas as a string list, so such a value counts as
    // absent.
    if (found == entries.end() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

} // namespace DovrelCore
