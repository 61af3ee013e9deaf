#include "DovrelCore/UserDefaultsStorage.h"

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

// Only byte values count; anything else under the key (a hand-edited text, a list) reads as none.
std::optional<QByteArray> UserDefaultsStorage::data(const QString &key) const
{
    const QVariant value = defaults->value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

void UserDefaultsStorage::set(const std::optional<QByteArray> &value, const QString &key)
{
    if (value)
        defaults->setValue(key, *value);
    else
        defaults->remove(key);
    defaults->sync();
}

} // namespace DovrelCore
