/*
 * Parses minisign public keys and signature files and checks a signature against data with
 * libsodium. Parsing a public key yields its key id and 32-byte Ed25519 key. Parsing a signature
 * yields the algorithm, key id, 64-byte signature, trusted comment and global signature.
 * verifyMinisign first matches the key ids, then verifies the signature over the raw data or over
 * its BLAKE2b-512 hash, and last checks the global signature over the signature bytes plus the
 * trusted comment. Every decode goes through strictBase64 and textLines, so a base64 error or a
 * wrong line count refuses the input.
 */
#include "updater/Minisign.h"

#include <QIODevice>
#include <QList>

#include <sodium.h>

#include <cstring>

namespace korvath::updater {

namespace {

constexpr char kUntrustedPrefix[] = "untrusted comment:";
constexpr char kTrustedPrefix[] = "trusted comment: ";

// Surrounding whitespace is trimmed before decoding. Any decoding error gives nullopt rather than
// a partially decoded result.
std::optional<QByteArray> strictBase64(const QByteArray& text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Lines without their line endings; a trailing empty line is dropped.
QList<QByteArray> textLines(const QByteArray& text)
{
    // Splitting on '\n' and chopping one '\r' accepts both LF and CRLF files. For example,
    // "a\r\nb\n" becomes ["a", "b", ""], and the loop below removes every trailing empty entry,
    // leaving ["a", "b"].
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool ensureSodium()
{
    // The function-local static runs sodium_init once, and C++ makes that initialisation
    // thread-safe. Later calls reuse the stored result, so a failure is remembered as well.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString keyIdText(const KeyId& id)
{
    // minisign prints the id as a little-endian 64-bit number in upper-case hex, without
    // leading zeros.
    quint64 value = 0;
    // Walking from the last byte to the first puts the last byte in the high bits, which reads the
    // 8 bytes as little-endian. For example, bytes 01 00 00 00 00 00 00 00 give value 1 and the
    // text "1".
    for (auto it = id.rbegin(); it != id.rend(); ++it)
        value = (value << 8) | quint8(*it);
    return QString::number(value, 16).toUpper();
}

std::optional<MinisignPublicKey> MinisignPublicKey::parse(const QString& text, QString* error)
{
    // The text is first tried as the base64 of the whole key file. Only when it decodes and starts
    // with the untrusted-comment prefix does its second line become the key line; otherwise the
    // text itself is the key line.
    QByteArray keyLine = text.toLatin1().trimmed();
    // The configured form is the base64 of the whole two-line file.
    if (const auto file = strictBase64(keyLine); file && file->startsWith(kUntrustedPrefix)) {
        const QList<QByteArray> lines = textLines(*file);
        if (lines.size() != 2) {
            *error = QStringLiteral("public key file must have a comment line and a key line");
            return std::nullopt;
        }
        keyLine = lines[1].trimmed();
    }
    const auto raw = strictBase64(keyLine);
    // A key decodes to 42 bytes: a 2-byte algorithm tag, the 8-byte key id at offset 2 and the
    // 32-byte key at offset 10.
    if (!raw || raw->size() != 2 + 8 + 32) {
        *error = QStringLiteral("public key is not a minisign key");
        return std::nullopt;
    }
    // Keys accept only the "Ed" tag, while signatures below also accept "ED".
    if (!raw->startsWith("Ed")) {
        *error = QStringLiteral("public key has an unsupported algorithm");
        return std::nullopt;
    }
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), raw->constData() + 2, 8);
    std::memcpy(key.key.data(), raw->constData() + 10, 32);
    return key;
}

std::optional<MinisignSignature> MinisignSignature::parse(const QByteArray& fileText, QString* error)
{
    const QList<QByteArray> lines = textLines(fileText);
    if (lines.size() != 4 || !lines[0].startsWith(kUntrustedPrefix) || !lines[2].startsWith(kTrustedPrefix)) {
        *error = QStringLiteral("not a minisign signature file");
        return std::nullopt;
    }
    const auto raw = strictBase64(lines[1]);
    // A signature line decodes to 74 bytes: a 2-byte tag, the 8-byte key id at offset 2 and the
    // 64-byte signature at offset 10.
    if (!raw || raw->size() != 2 + 8 + 64) {
        *error = QStringLiteral("signature line is not a minisign signature");
        return std::nullopt;
    }
    MinisignSignature signature;
    // "Ed" means the signature covers the data itself, and "ED" means it covers the data's hash.
    // verifyMinisign uses this field to choose which message to check.
    if (raw->startsWith("Ed")) {
        signature.algorithm = Algorithm::Legacy;
    } else if (raw->startsWith("ED")) {
        signature.algorithm = Algorithm::Prehashed;
    } else {
        *error = QStringLiteral("signature has an unsupported algorithm");
        return std::nullopt;
    }
    std::memcpy(signature.keyId.data(), raw->constData() + 2, 8);
    std::memcpy(signature.signature.data(), raw->constData() + 10, 64);
    // The text after the prefix is kept byte for byte, because the global signature is verified
    // over exactly these bytes.
    signature.trustedComment = lines[2].mid(int(std::strlen(kTrustedPrefix)));
    const auto global = strictBase64(lines[3]);
    if (!global || global->size() != 64) {
        *error = QStringLiteral("global signature is malformed");
        return std::nullopt;
    }
    std::memcpy(signature.globalSignature.data(), global->constData(), 64);
    return signature;
}

std::optional<MinisignSignature> MinisignSignature::parseBase64(const QString& base64, QString* error)
{
    const auto fileText = strictBase64(base64.toLatin1());
    // Blank input is refused with the base64 message here, rather than reaching parse and failing
    // there with a line-count error.
    if (base64.trimmed().isEmpty() || !fileText) {
        *error = QStringLiteral("signature is not valid base64");
        return std::nullopt;
    }
    return parse(*fileText, error);
}

QString verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature, QIODevice& data)
{
    if (!ensureSodium())
        return QStringLiteral("libsodium could not be initialised");
    // Comparing key ids before reading any data gives a reason that names both ids.
    if (signature.keyId != key.keyId) {
        return QStringLiteral("signature key id %1 does not match public key %2")
            .arg(keyIdText(signature.keyId), keyIdText(key.keyId));
    }

    QByteArray message;
    // The prehashed form streams the device in 64 KiB chunks into BLAKE2b with its maximal 64-byte
    // output, so memory stays bounded. The legacy form reads the whole device into memory.
    if (signature.algorithm == MinisignSignature::Algorithm::Prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 read = data.read(chunk.data(), chunk.size());
            // A negative read is a device error and zero is the end of data. Either way the loop
            // never spins on an exhausted device.
            if (read < 0)
                return QStringLiteral("archive could not be read: %1").arg(data.errorString());
            if (read == 0)
                break;
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                      static_cast<unsigned long long>(read));
        }
        message.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(message.data()), message.size());
    } else {
        message = data.readAll();
    }

    if (crypto_sign_verify_detached(signature.signature.data(),
                                    reinterpret_cast<const unsigned char*>(message.constData()),
                                    static_cast<unsigned long long>(message.size()), key.key.data())
        != 0)
        return QStringLiteral("signature does not match the archive");

    // The global signature covers the 64 signature bytes followed by the trusted comment. Editing
    // the comment, or pairing it with another signature, therefore fails this second check even
    // after the first check passed.
    QByteArray global(reinterpret_cast<const char*>(signature.signature.data()), int(signature.signature.size()));
    global += signature.trustedComment;
    if (crypto_sign_verify_detached(signature.globalSignature.data(),
                                    reinterpret_cast<const unsigned char*>(global.constData()),
                                    static_cast<unsigned long long>(global.size()), key.key.data())
        != 0)
        return QStringLiteral("trusted comment signature does not match");
    return {};
}

}  // namespace korvath::updater
