#include "DovrelCore/UserDefaultsStorage.h"

#include "DovrelCore/StorageError.h"

namespace DovrelCore {

UserDefaultsStorage::UserDefaultsStorage()
    : defaults(std::make_unique<QSettings>(
          QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dovrel"), QStringLiteral("Dovrel")))
{
}

UserDefaultsStorage::UserDefaultsStorage(const QString &filePath)
    : defaults(std::make_unique<QSettings>(filePath, QSettings::NativeFormat))
{
}

namespace {

void put(QSettings &settings, const QVariant &value, const QString &key)
{
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
}

} // namespace

// Values are written as bytes. Anything else under the key (a hand-edited text, or a list the
// file format made of a text with commas) reads as its text, so that it is not taken for nothing.
std::optional<QByteArray> UserDefaultsStorage::data(const QString &key) const
{
    const QVariant value = defaults->value(key);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return std::nullopt;
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QStringList:
        return value.toStringList().join(u", ").toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// A settings object keeps the first error it met for good, a format error of the file as it was
// first read included, so each write goes through an object of its own. Objects on one file share
// its contents in memory: a change that did not reach the disk is taken back there, so that it is
// neither read back nor written later.
void UserDefaultsStorage::set(const std::optional<QByteArray> &value, const QString &key)
{
    QSettings file(filePath(), QSettings::NativeFormat);
    const QVariant before = file.value(key);
    put(file, value ? QVariant(*value) : QVariant(), key);
    file.sync();
    if (file.status() == QSettings::NoError)
        return;
    put(file, before, key);
    throw StorageError(filePath());
}

QString UserDefaultsStorage::filePath() const
{
    return defaults->fileName();
}

} // namespace DovrelCore
