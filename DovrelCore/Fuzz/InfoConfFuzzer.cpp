#include "DovrelCore/AppConfig.h"
#include "DovrelCore/InfoDictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace DovrelCore;

// Reading an Info.conf of any content may only end in the configuration's own errors, and a
// configuration it gives is one the application can use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QTemporaryDir folder;
    static int run = 0;
    // A new name every time: files already read are kept in memory by name.
    const QString path = folder.filePath(QStringLiteral("Info-%1.conf").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const InfoDictionary bundle({path});
    try {
        const AppConfig config = AppConfig::make(bundle);
        if (!AppConfig::isPresent(bundle) || config.ojpAPIKey.trimmed().isEmpty() || !config.ojpEndpoint.isValid())
            std::abort();
    } catch (const ConfigError &) {
    }
    QFile::remove(path);
    return 0;
}
