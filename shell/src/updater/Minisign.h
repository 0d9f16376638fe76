#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

namespace korvath::updater {

using KeyId = std::array<unsigned char, 8>;

// An Ed25519 public key in minisign's format.
struct MinisignPublicKey {
    KeyId keyId{};
    std::array<unsigned char, 32> key{};

    // Takes the base64 text of a public-key file (comment line and key line) or the bare key
    // line. error is set when nothing usable is found.
    static std::optional<MinisignPublicKey> parse(const QString& text, QString* error);
};

// A minisign signature file: the signature of the data (plain Ed25519 over the data, or over
// its BLAKE2b-512 hash for the prehashed form), the key id, the trusted comment and the global
// signature that binds the comment to the signature.
struct MinisignSignature {
    enum class Algorithm { Legacy, Prehashed };
    Algorithm algorithm = Algorithm::Prehashed;
    KeyId keyId{};
    std::array<unsigned char, 64> signature{};
    QByteArray trustedComment;
    std::array<unsigned char, 64> globalSignature{};

    // Takes the signature file's text.
    static std::optional<MinisignSignature> parse(const QByteArray& fileText, QString* error);
    // Takes the base64 text of the signature file, as a release manifest carries it.
    static std::optional<MinisignSignature> parseBase64(const QString& base64, QString* error);
};

// Verifies data read from device against signature and key. Reads the device to its end.
// Returns an empty string when valid, else the reason.
QString verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature, QIODevice& data);

QString keyIdText(const KeyId& id);

}  // namespace korvath::updater
