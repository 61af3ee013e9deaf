/*
 * Builds the UTF-8 message at construction, after `place` is set, so what() can return a pointer
 * without allocating.
 */
#include "DovrelCore/StorageError.h"

namespace DovrelCore {

StorageError::StorageError(QString location)
    : place(std::move(location))
    , whatText(description().toUtf8())
{
}

QString StorageError::description() const
{
    return QStringLiteral("Could not write to %1.").arg(place);
}

const char *StorageError::what() const noexcept
{
    return whatText.constData();
}

} // namespace DovrelCore
