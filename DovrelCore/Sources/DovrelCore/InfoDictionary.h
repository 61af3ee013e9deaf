#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace DovrelCore {

// The application's Info dictionary: INI-style key-value files, the user's own over the one
// installed beside the program. Read once, at construction.
class InfoDictionary {
public:
    // Reads standardFilePaths().
    InfoDictionary();
    // Reads the given files; for a key present in several, the earliest file decides.
    explicit InfoDictionary(const QList<QString> &filePaths);

    // $XDG_CONFIG_HOME/dovrel/Info.conf (default ~/.config/dovrel/Info.conf), then Info.conf
    // in the program's folder.
    static QList<QString> standardFilePaths();

    // The text under the key; absent when no file holds the key or its value is not text.
    std::optional<QString> value(const QString &key) const;

private:
    QHash<QString, QVariant> entries;
};

} // namespace DovrelCore
