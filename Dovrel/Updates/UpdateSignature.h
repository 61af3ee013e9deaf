#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 detached signatures of update feeds.
namespace Dovrel::UpdateSignature {

// The raw 32-byte public key from its base64 form; none when the text is not such a key.
std::optional<QByteArray> publicKey(const QString &base64);

// Whether the base64 signature (surrounding white space allowed) signs the message under the key.
bool verify(const QByteArray &message, const QByteArray &signatureBase64, const QByteArray &publicKey);

} // namespace Dovrel::UpdateSignature
