/*
 * Checks Ed25519 signatures with libsodium, once key and signature have been decoded from base64
 * to their exact lengths. Failed decoding, a wrong length or a library that does not start ends in
 * no key or in false.
 */
#include "Dovrel/Updates/UpdateSignature.h"

#include <sodium.h>

namespace Dovrel::UpdateSignature {

namespace {

bool sodiumReady()
{
    // sodium_init gives 1 when it has run before, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> decodeExactly(const QByteArray &base64, qsizetype length)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != length)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

std::optional<QByteArray> publicKey(const QString &base64)
{
    return decodeExactly(base64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

bool verify(const QByteArray &message, const QByteArray &signatureBase64, const QByteArray &publicKey)
{
    const auto signature = decodeExactly(signatureBase64, crypto_sign_BYTES);
    // The lengths must be settled first, as libsodium reads fixed numbers of bytes from both
    // pointers.
    if (!signature || publicKey.size() != crypto_sign_PUBLICKEYBYTES || !sodiumReady())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature->constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

} // namespace Dovrel::UpdateSignature
