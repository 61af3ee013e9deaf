#include "DovrelCore/DovrelStore.h"
#include "DovrelCore/MemoryStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace DovrelCore;

namespace {

const QList<QString> keys{DovrelStore::connectionsKey, DovrelStore::settingsKey, DovrelStore::activationKey};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// The bytes stand under each stored key at once, as a hand-edited settings file might hold them.
// Whatever they are, reading gives values or defaults; what was read survives being written and
// read again; and bytes the store could not read are kept aside before it writes over them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    auto storage = std::make_shared<MemoryStorage>();
    for (const QString &key : keys)
        storage->set(bytes, key);

    DovrelStore store(storage, QStringLiteral("de"));
    const QList<Connection> connections = store.connections();
    const Settings settings = store.settings();
    const auto activation = store.activation();
    const auto now = QDateTime::fromSecsSinceEpoch(1'786'012'800, Qt::UTC);
    store.activeConnection(now, Coordinate{47.3476, 8.5334});

    store.replaceAll(connections);
    store.update(settings);
    store.setActivation(activation);
    DovrelStore reread(storage, QStringLiteral("de"));
    require(reread.connections() == connections);
    require(reread.settings() == settings);
    require(reread.activation() == activation);

    for (const QString &key : keys) {
        const auto keptAside = storage->data(key + DovrelStore::unreadableSuffix);
        require(!keptAside || *keptAside == bytes);
    }
    // No connection read and nothing kept aside: the bytes held an empty list.
    if (connections.isEmpty() && !storage->data(DovrelStore::connectionsKey + DovrelStore::unreadableSuffix)) {
        const auto json = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
        require(json.is_array() && json.empty());
    }
    return 0;
}
