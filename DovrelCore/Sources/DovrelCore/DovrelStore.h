#pragma once

#include "DovrelCore/Connection.h"
#include "DovrelCore/Coordinate.h"
#include "DovrelCore/KeyValueStorage.h"
#include "DovrelCore/Settings.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace DovrelCore {

// Everything the user has saved, each kept as one JSON value under a fixed key and written at once.
// Stored values that cannot be read count as absent; before the store first writes over such a
// value, it keeps the bytes under the key with unreadableSuffix appended. A write that fails
// throws StorageError and changes nothing, in the storage or in what the store answers.
class DovrelStore {
public:
    static constexpr int maximumConnections = 10;
    static inline const QString connectionsKey = QStringLiteral("dovrel.connections");
    static inline const QString settingsKey = QStringLiteral("dovrel.settings");
    static inline const QString activationKey = QStringLiteral("dovrel.activation");
    static inline const QString unreadableSuffix = QStringLiteral(".unreadable");

    // Why a connection was not added.
    class StoreError : public std::exception {
    public:
        enum class Kind { limitReached, duplicate };

        static StoreError limitReached(int limit);
        static StoreError duplicate();

        Kind kind() const;
        // The limit of a limitReached refusal; 0 for the others.
        int limit() const;
        QString description() const;
        const char *what() const noexcept override;

        bool operator==(const StoreError &other) const;

    private:
        StoreError(Kind kind, int limit);

        Kind errorKind;
        int errorLimit;
        std::string message;
    };

    DovrelStore(std::shared_ptr<KeyValueStorage> storage, QString systemLanguage);

    QList<Connection> connections();
    // Appends the connection; throws StoreError when the list is full or holds the same pair of stops.
    QList<Connection> add(const Connection &connection);
    QList<Connection> remove(const QUuid &id);
    // Keeps at most the first maximumConnections.
    void replaceAll(const QList<Connection> &connections);

    // The stored settings; when none can be read, the first-run defaults, written at once (and
    // kept in force for this run when that write fails).
    Settings settings();
    void update(const Settings &settings);

    std::optional<Settings::Activation> activation() const;
    void setActivation(const std::optional<Settings::Activation> &activation);
    // Pins the connection for the settings' manual-override minutes from the instant.
    void activateManually(const QUuid &connectionID, const QDateTime &at);

    // A running manual pick; else, with a position, the nearest connection within the radius
    // (then stored as the pick, when the storage takes it); else the stored pick; else the first
    // connection.
    std::optional<Connection> activeConnection(const QDateTime &at, const std::optional<Coordinate> &position);

private:
    void write(const QString &key, const std::optional<nlohmann::ordered_json> &value);
    void keepAsideIfUnreadable(const QString &key);
    void writeConnections(const QList<Connection> &connections);

    std::shared_ptr<KeyValueStorage> storage;
    std::optional<QList<Connection>> cachedConnections;
    std::optional<Settings> cachedSettings;
    QString systemLanguage;
    // Keys this store has written; their values are its own from then on.
    QSet<QString> writtenKeys;
};

} // namespace DovrelCore
