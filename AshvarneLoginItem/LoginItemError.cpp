/*
 * Keeps the message as UTF-8 bytes beside the QString, so the pointer from what() stays valid
 * while the unmodified error lives.
 */
#include "AshvarneLoginItem/LoginItemError.h"

namespace AshvarneLoginItem {

LoginItemError::LoginItemError(QString description)
    : text(std::move(description))
    , whatText(text.toUtf8())
{
}

const char *LoginItemError::what() const noexcept
{
    return whatText.constData();
}

} // namespace AshvarneLoginItem
