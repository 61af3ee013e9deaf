#pragma once

#include "DovrelCore/KeyValueStorage.h"

#include <QHash>
#include <QMutex>

namespace DovrelCore {

// Storage in memory, safe to use from any thread.
class MemoryStorage final : public KeyValueStorage {
public:
    explicit MemoryStorage(QHash<QString, QByteArray> values = {});

    std::optional<QByteArray> data(const QString &key) const override;
    void set(const std::optional<QByteArray> &value, const QString &key) override;

private:
    QHash<QString, QByteArray> values;
    mutable QMutex lock;
};

} // namespace DovrelCore
