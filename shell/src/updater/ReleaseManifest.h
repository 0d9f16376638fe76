#pragma once

#include "updater/SemanticVersion.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace korvath::updater {

// A publication time as written in the manifest (RFC 3339), with its own offset kept.
struct PublicationTime {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;
    int offsetSeconds = 0;

    static std::optional<PublicationTime> parse(const QString& rfc3339);

    // "2025-01-15 9:05:00.0 +00:00:00": hour without leading zero, at least one fraction digit,
    // offset with seconds.
    QString toDisplayText() const;
};

// Where one target downloads its archive from, and the archive's signature file (base64 text).
struct ReleaseArtifact {
    QUrl url;
    QString signature;
};

// The release manifest served at the update endpoint.
struct ReleaseManifest {
    QString versionText;
    SemanticVersion version;
    std::optional<QString> notes;
    std::optional<PublicationTime> pubDate;
    std::optional<ReleaseArtifact> anyTarget;   // top-level "url" and "signature"
    QHash<QString, ReleaseArtifact> platforms;  // per target key

    // The artifact for the first of targetKeys with an entry, or the top-level pair.
    std::optional<ReleaseArtifact> artifactFor(const QStringList& targetKeys) const;
};

struct ManifestParse {
    std::optional<ReleaseManifest> manifest;
    QString error;  // set when manifest is empty
};

ManifestParse parseReleaseManifest(const QByteArray& body);

// Target keys of this build, most specific lookup first: the operating system and architecture
// joined by a hyphen ("linux-x86_64"), then the same with this build's archive form appended.
QStringList buildTargetKeys();

}  // namespace korvath::updater
