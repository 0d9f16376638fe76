#pragma once

#include "updater/Minisign.h"
#include "updater/ReleaseManifest.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTemporaryFile;

namespace korvath::updater {

// What the updater is built from (the build profile plus this build's identity).
struct UpdaterSettings {
    QString endpoint;
    QString publicKey;
    QString currentVersion;
    QStringList targetKeys = buildTargetKeys();
    std::chrono::milliseconds checkTimeout{12000};
};

// A newer release, ready to download.
struct AvailableRelease {
    QString version;
    QString currentVersion;
    std::optional<QString> notes;
    std::optional<PublicationTime> pubDate;
    ReleaseArtifact artifact;
};

struct CheckOutcome {
    enum class Kind { NoRelease, Release, Failed, TimedOut };
    Kind kind = Kind::Failed;
    std::optional<AvailableRelease> release;
    QString error;
};

// One chunk of a download: its size, the total so far and the announced length (-1 unknown).
struct DownloadChunk {
    qint64 chunkLength = 0;
    qint64 downloadedBytes = 0;
    qint64 contentLength = -1;
};

// Checks the release manifest and downloads an archive. Holds no state between operations
// beyond its configuration; each command builds its own.
class Updater final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Updater)

public:
    // Null with error set when the endpoint or the public key is unusable.
    static std::unique_ptr<Updater> build(const UpdaterSettings& settings, QString* error);

    const MinisignPublicKey& publicKey() const { return m_publicKey; }

    // GET the manifest within the time limit; a time-out aborts the request in flight.
    void check(std::function<void(CheckOutcome)> done);

    // GET the archive into a new temporary file in directory (the system's temporary directory
    // when empty), directly (never through a proxy), reporting every chunk. done receives the
    // file (positioned at its start) or an error.
    void download(const QUrl& url, const QString& directory, std::function<void(const DownloadChunk&)> onChunk,
                  std::function<void(std::unique_ptr<QTemporaryFile>, QString error)> done);

private:
    Updater(const UpdaterSettings& settings, MinisignPublicKey key, QObject* parent = nullptr);

    CheckOutcome interpretManifest(int status, const QByteArray& body) const;

    UpdaterSettings m_settings;
    MinisignPublicKey m_publicKey;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkAccessManager* m_directNetwork = nullptr;
};

}  // namespace korvath::updater
