#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace DovrelCore {

// Bytes kept under text keys.
class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    virtual std::optional<QByteArray> data(const QString &key) const = 0;
    // Given none, removes the key. Throws StorageError when the change did not reach the
    // storage; the key then keeps what it held.
    virtual void set(const std::optional<QByteArray> &value, const QString &key) = 0;
};

} // namespace DovrelCore
