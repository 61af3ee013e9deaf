#include "Dovrel/Tests/TestSigningKey.h"
#include "Dovrel/Updates/UpdateFeed.h"
#include "Dovrel/Updates/UpdateSignature.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Dovrel;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// The first line is taken as the signature file, the rest as the feed. A signature the fuzzer
// made up never passes; the feed's own signature does, and only for its exact bytes; a feed that
// reads gives a version that compares and release notes at an https address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = sodium_init() >= 0;
    static const TestSigningKey key;
    require(ready);

    const auto input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray signature = lineEnd < 0 ? input : input.first(lineEnd);
    const QByteArray feed = lineEnd < 0 ? QByteArray() : input.sliced(lineEnd + 1);

    const QByteArray genuine = key.signatureBase64(feed);
    require(UpdateSignature::verify(feed, genuine, key.publicKey));
    require(UpdateSignature::verify(feed, signature, key.publicKey) == (signature.trimmed() == genuine));
    require(!UpdateSignature::verify(feed + ' ', genuine, key.publicKey));
    UpdateSignature::publicKey(QString::fromLatin1(signature));

    if (const auto announced = UpdateFeed::parse(feed)) {
        require(compareVersions(announced->version, announced->version) == std::strong_ordering::equal);
        require(announced->releaseNotesURL.scheme() == u"https");
    }
    return 0;
}
