#pragma once

#include "DovrelCore/KeyValueStorage.h"

#include <QSettings>

#include <memory>

namespace DovrelCore {

// The user's settings file in the platform's native format; every write is synced to disk before
// it returns, and a write that did not reach the disk throws StorageError naming the file.
class UserDefaultsStorage final : public KeyValueStorage {
public:
    // The application's own file in the user's configuration folder.
    UserDefaultsStorage();
    explicit UserDefaultsStorage(const QString &filePath);

    std::optional<QByteArray> data(const QString &key) const override;
    void set(const std::optional<QByteArray> &value, const QString &key) override;

    QString filePath() const;

private:
    std::unique_ptr<QSettings> defaults;
};

} // namespace DovrelCore
