/*
 * Keeps the values in a hash behind one mutex, held for the whole of each read or write; readers
 * get their own copy, which later changes do not touch.
 */
#include "DovrelCore/MemoryStorage.h"

#include <QMutexLocker>

namespace DovrelCore {

MemoryStorage::MemoryStorage(QHash<QString, QByteArray> values)
    : values(std::move(values))
{
}

std::optional<QByteArray> MemoryStorage::data(const QString &key) const
{
    const QMutexLocker locker(&lock);
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return std::nullopt;
    return *found;
}

void MemoryStorage::set(const std::optional<QByteArray> &value, const QString &key)
{
    const QMutexLocker locker(&lock);
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
}

} // namespace DovrelCore
