/*
 * Keeps the saved connections, the settings and the current pick as JSON text in a key-value
 * storage. Connections and settings are answered from memory after their first read, while the
 * pick is read from the storage on each call. A change goes through write() first and reaches the
 * cached copy only when that returns; first-run settings are the exception and are used even if
 * saving them fails. Reading is tolerant: bytes that do not decode lead to an empty list, default
 * settings or no pick instead of an error.
 */
#include "DovrelCore/DovrelStore.h"

#include "DovrelCore/NearestConnection.h"
#include "DovrelCore/StorageError.h"

#include <algorithm>

namespace DovrelCore {

using Json = nlohmann::ordered_json;

namespace {

std::optional<Json> parsed(const QByteArray &bytes)
{
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Json json = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

std::optional<Json> readJson(const KeyValueStorage &storage, const QString &key)
{
    const auto bytes = storage.data(key);
    return bytes ? parsed(*bytes) : std::nullopt;
}

std::optional<QList<Connection>> connectionsFromJson(const Json &json)
{
    if (!json.is_array())
        return std::nullopt;
    QList<Connection> connections;
    // One bad element fails the whole list. Skipping it instead would make the bytes look
    // readable, and the next write would drop that element without keeping a copy.
    for (const Json &element : json) {
        auto connection = Connection::fromJson(element);
        if (!connection)
            return std::nullopt;
        connections.append(std::move(*connection));
    }
    return connections;
}

Json connectionsToJson(const QList<Connection> &connections)
{
    // Made an array explicitly, so that an empty list is written as [] and not as null, which
    // connectionsFromJson() would refuse.
    Json json = Json::array();
    for (const Connection &connection : connections)
        json.push_back(connection.toJson());
    return json;
}

// A value that cannot be encoded is not stored.
std::optional<QByteArray> encoded(const Json &json)
{
    try {
        return QByteArray::fromStdString(json.dump());
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

// Whether the bytes decode as the value the key holds.
bool isReadable(const QString &key, const QByteArray &bytes)
{
    const auto json = parsed(bytes);
    if (!json)
        return false;
    if (key == DovrelStore::connectionsKey)
        return connectionsFromJson(*json).has_value();
    if (key == DovrelStore::settingsKey)
        return Settings::fromJson(*json).has_value();
    return Settings::Activation::fromJson(*json).has_value();
}

// Only the stop ids count, and so does their order: A to B and B to A are different connections.
bool sameStops(const Connection &a, const Connection &b)
{
    return a.origin.id == b.origin.id && a.destination.id == b.destination.id;
}

} // namespace

// The message is built by description(), which reads the kind and the limit, so both fields must
// stay declared before it.
DovrelStore::StoreError::StoreError(Kind kind, int limit)
    : errorKind(kind)
    , errorLimit(limit)
    , message(description().toStdString())
{
}

DovrelStore::StoreError DovrelStore::StoreError::limitReached(int limit)
{
    return StoreError(Kind::limitReached, limit);
}

DovrelStore::StoreError DovrelStore::StoreError::duplicate()
{
    return StoreError(Kind::duplicate, 0);
}

DovrelStore::StoreError::Kind DovrelStore::StoreError::kind() const
{
    return errorKind;
}

int DovrelStore::StoreError::limit() const
{
    return errorLimit;
}

QString DovrelStore::StoreError::description() const
{
    switch (errorKind) {
    case Kind::limitReached:
        return QStringLiteral("Dovrel holds up to %1 connections. Remove one before adding another.").arg(errorLimit);
    case Kind::duplicate:
        return QStringLiteral("That connection is already saved.");
    }
    return {};
}

const char *DovrelStore::StoreError::what() const noexcept
{
    // Points into the text stored in the error, so it is valid only as long as the error lives.
    return message.c_str();
}

bool DovrelStore::StoreError::operator==(const StoreError &other) const
{
    return errorKind == other.errorKind && errorLimit == other.errorLimit;
}

DovrelStore::DovrelStore(std::shared_ptr<KeyValueStorage> storage, QString systemLanguage)
    : storage(std::move(storage))
    , systemLanguage(std::move(systemLanguage))
{
}

QList<Connection> DovrelStore::connections()
{
    // An empty list is cached too, so the storage is read at most once for connections.
    if (!cachedConnections) {
        const auto json = readJson(*storage, connectionsKey);
        cachedConnections = json ? connectionsFromJson(*json).value_or(QList<Connection>()) : QList<Connection>();
    }
    return *cachedConnections;
}

QList<Connection> DovrelStore::add(const Connection &connection)
{
    // Works on a copy, so a refusal or a failed write leaves the cached list as it was.
    QList<Connection> list = connections();
    // Checked before duplicates: with 10 connections saved, adding one of them again reports the
    // limit.
    if (list.size() >= maximumConnections)
        throw StoreError::limitReached(maximumConnections);
    if (std::ranges::any_of(list, [&](const Connection &saved) { return sameStops(saved, connection); }))
        throw StoreError::duplicate();
    list.append(connection);
    writeConnections(list);
    return list;
}

QList<Connection> DovrelStore::remove(const QUuid &id)
{
    QList<Connection> list = connections();
    list.removeIf([&](const Connection &connection) { return connection.id == id; });
    // Written before the pick is cleared, so if this throws, the pick still stands along with the
    // list.
    writeConnections(list);
    const auto current = activation();
    try {
        if (current && current->connectionID == id)
            setActivation(std::nullopt);
    } catch (const StorageError &) {
        // A pick of a connection that is gone is passed over like no pick at all.
    }
    return list;
}

void DovrelStore::replaceAll(const QList<Connection> &connections)
{
    // Cut instead of refused: 12 connections become the first 10. The minimum also keeps first()
    // within a shorter list.
    writeConnections(connections.first(std::min<qsizetype>(connections.size(), maximumConnections)));
}

Settings DovrelStore::settings()
{
    if (cachedSettings)
        return *cachedSettings;
    const auto json = readJson(*storage, settingsKey);
    if (auto stored = json ? Settings::fromJson(*json) : std::nullopt) {
        cachedSettings = std::move(stored);
        return *cachedSettings;
    }
    const Settings defaults = Settings::firstRun(systemLanguage);
    try {
        // On success update() fills the cache, and the handler fills it on failure, so the value
        // returned below is there either way.
        update(defaults);
    } catch (const StorageError &) {
        cachedSettings = defaults;
    }
    return *cachedSettings;
}

void DovrelStore::update(const Settings &settings)
{
    // Must come first: if it throws, the cached settings stay those still in the storage.
    write(settingsKey, settings.toJson());
    cachedSettings = settings;
}

std::optional<Settings::Activation> DovrelStore::activation() const
{
    const auto json = readJson(*storage, activationKey);
    return json ? Settings::Activation::fromJson(*json) : std::nullopt;
}

void DovrelStore::setActivation(const std::optional<Settings::Activation> &activation)
{
    // No activation means no value, which removes the key.
    write(activationKey, activation ? std::optional(activation->toJson()) : std::nullopt);
}

void DovrelStore::activateManually(const QUuid &connectionID, const QDateTime &at)
{
    // A negative setting counts as 0, so the pick ends at the given instant; 30 minutes adds 1800
    // seconds.
    const qint64 minutes = std::max(0, settings().manualOverrideMinutes);
    setActivation(Settings::Activation { connectionID, at.addSecs(minutes * 60) });
}

std::optional<Connection> DovrelStore::activeConnection(const QDateTime &at, const std::optional<Coordinate> &position)
{
    const QList<Connection> list = connections();
    if (list.isEmpty())
        return std::nullopt;
    const auto current = activation();
    // The stored pick as long as its connection is still in the list, whether or not its time is
    // running.
    std::optional<Connection> pinned;
    if (current) {
        const auto found = std::ranges::find(list, current->connectionID, &Connection::id);
        if (found != list.end())
            pinned = *found;
    }
    if (pinned && current->isPinned(at))
        return pinned;
    if (position) {
        const auto nearest = NearestConnection::pick(list, *position, pinned, NearestConnection::maximumDistance);
        if (nearest) {
            try {
                // Stored only when the choice moves to another connection, so repeated refreshes
                // at one place do not write again.
                if (!current || current->connectionID != nearest->id)
                    setActivation(Settings::Activation { nearest->id, std::nullopt });
            } catch (const StorageError &) {
                // The nearest connection is found again on the next refresh.
            }
            return nearest;
        }
    }
    // The list is known not to be empty here, so first() is valid.
    return pinned ? pinned : list.first();
}

void DovrelStore::write(const QString &key, const std::optional<Json> &value)
{
    // Only the first write to a key checks the old bytes. The key is noted after set() succeeds,
    // so a failed attempt checks again next time, and a failed copy aside stops the overwrite.
    if (!writtenKeys.contains(key))
        keepAsideIfUnreadable(key);
    storage->set(value ? encoded(*value) : std::nullopt, key);
    writtenKeys.insert(key);
}

void DovrelStore::keepAsideIfUnreadable(const QString &key)
{
    const auto bytes = storage->data(key);
    if (bytes && !isReadable(key, *bytes))
        storage->set(bytes, key + unreadableSuffix);
}

void DovrelStore::writeConnections(const QList<Connection> &connections)
{
    write(connectionsKey, connectionsToJson(connections));
    cachedConnections = connections;
}

} // namespace DovrelCore
