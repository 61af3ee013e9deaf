#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace DovrelCore {

// A value that did not reach the storage: the write was refused or never got to the disk.
class StorageError : public std::exception {
public:
    // The place the value should have gone to, as the user can find it (a file path).
    explicit StorageError(QString location);

    const QString &location() const { return place; }
    QString description() const;
    const char *what() const noexcept override;

    bool operator==(const StorageError &other) const { return place == other.place; }

private:
    QString place;
    QByteArray whatText;
};

} // namespace DovrelCore
