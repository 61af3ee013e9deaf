#include "DovrelCore/InfoDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace DovrelCore {

using namespace Qt::Literals::StringLiterals;

namespace {

QString userConfigFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules require.
    const auto configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + u"/.config"_s;
}

} // namespace

InfoDictionary::InfoDictionary()
    : InfoDictionary(standardFilePaths())
{
}

InfoDictionary::InfoDictionary(const QList<QString> &filePaths)
{
    for (const auto &path : filePaths) {
        const QSettings file(path, QSettings::IniFormat);
        for (const auto &key : file.allKeys()) {
            if (!entries.contains(key))
                entries.insert(key, file.value(key));
        }
    }
}

QList<QString> InfoDictionary::standardFilePaths()
{
    return {userConfigFolder() + u"/dovrel/Info.conf"_s, QCoreApplication::applicationDirPath() + u"/Info.conf"_s};
}

std::optional<QString> InfoDictionary::value(const QString &key) const
{
    const auto found = entries.find(key);
    if (found == entries.end() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

} // namespace DovrelCore
