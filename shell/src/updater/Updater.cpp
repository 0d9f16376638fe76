/*
 * Fetches the release manifest and downloads archives with Qt networking, and reports each result
 * to a callback once its reply finishes. build validates the settings and the key up front, so
 * later calls can rely on the running version parsing. check uses the default-proxied manager and
 * hands the status and body to interpretManifest. download uses a second manager set to no proxy
 * and streams the body into a temporary file. Each request keeps its state in lambda captures.
 */
#include "updater/Updater.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

namespace korvath::updater {

// The checks run in this order, and the first failure fills error and returns null: endpoint, then
// running version, then key, whose own message is passed through. The constructor is private,
// hence the plain new.
std::unique_ptr<Updater> Updater::build(const UpdaterSettings& settings, QString* error)
{
    const QUrl endpoint(settings.endpoint, QUrl::StrictMode);
    if (settings.endpoint.isEmpty() || !endpoint.isValid()
        || (endpoint.scheme() != QLatin1String("https") && endpoint.scheme() != QLatin1String("http"))) {
        *error = QStringLiteral("endpoint is not an http(s) URL: '%1'").arg(settings.endpoint);
        return nullptr;
    }
    if (!SemanticVersion::parse(settings.currentVersion)) {
        *error = QStringLiteral("running version is not a semantic version: '%1'").arg(settings.currentVersion);
        return nullptr;
    }
    QString keyError;
    const auto key = MinisignPublicKey::parse(settings.publicKey, &keyError);
    if (!key) {
        *error = keyError;
        return nullptr;
    }
    return std::unique_ptr<Updater>(new Updater(settings, *key));
}

Updater::Updater(const UpdaterSettings& settings, MinisignPublicKey key, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_publicKey(key)
    , m_network(new QNetworkAccessManager(this))
    , m_directNetwork(new QNetworkAccessManager(this))
{
    // The archive comes straight from its host: no proxy.
    m_directNetwork->setProxy(QNetworkProxy::NoProxy);
}

void Updater::check(std::function<void(CheckOutcome)> done)
{
    QNetworkRequest request{QUrl(m_settings.endpoint)};
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_network->get(request);

    // The timer is a child of the reply, so it is deleted together with the reply.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
    // abort ends the reply through the same finished signal as any other error. This shared flag
    // is what lets the handler report a time-out instead of a cancelled request.
    auto timedOut = std::make_shared<bool>(false);
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit->start(m_settings.checkTimeout);

    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, done = std::move(done)] {
        reply->deleteLater();
        if (*timedOut) {
            const auto seconds = std::chrono::duration<double>(m_settings.checkTimeout).count();
            done({CheckOutcome::Kind::TimedOut, std::nullopt,
                  QStringLiteral("no answer from %1 within %2 s").arg(m_settings.endpoint).arg(seconds)});
            return;
        }
        // Only a failure that produced no HTTP status ends here. An HTTP error status goes on to
        // interpretManifest, which turns it into a status message.
        if (reply->error() != QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull()) {
            done({CheckOutcome::Kind::Failed, std::nullopt, reply->errorString()});
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        done(interpretManifest(status, reply->readAll()));
    });
}

CheckOutcome Updater::interpretManifest(int status, const QByteArray& body) const
{
    // A 204 means the server has no release to offer. Any other status outside 200 to 299, such as
    // 404, fails with that number.
    if (status == 204)
        return {CheckOutcome::Kind::NoRelease, std::nullopt, {}};
    if (status < 200 || status > 299)
        return {CheckOutcome::Kind::Failed, std::nullopt,
                QStringLiteral("update server answered with status %1").arg(status)};
    const ManifestParse parsed = parseReleaseManifest(body);
    if (!parsed.manifest)
        return {CheckOutcome::Kind::Failed, std::nullopt, parsed.error};
    const ReleaseManifest& manifest = *parsed.manifest;
    // Only newer releases are offered: never a downgrade, never the same version again.
    if (!(manifest.version > *SemanticVersion::parse(m_settings.currentVersion)))
        return {CheckOutcome::Kind::NoRelease, std::nullopt, {}};
    const auto artifact = manifest.artifactFor(m_settings.targetKeys);
    if (!artifact)
        return {CheckOutcome::Kind::Failed, std::nullopt,
                QStringLiteral("manifest has no entry for target %1")
                    .arg(m_settings.targetKeys.join(QStringLiteral(" or ")))};
    AvailableRelease release{manifest.versionText, m_settings.currentVersion, manifest.notes, manifest.pubDate,
                             *artifact};
    return {CheckOutcome::Kind::Release, std::move(release), {}};
}

void Updater::download(const QUrl& url, const QString& directory, std::function<void(const DownloadChunk&)> onChunk,
                       std::function<void(std::unique_ptr<QTemporaryFile>, QString error)> done)
{
    // The file sits behind a shared pointer so both the readyRead and the finished handlers can
    // write to it, and the finished handler can move it out to done.
    auto file = std::make_shared<std::unique_ptr<QTemporaryFile>>(
        directory.isEmpty() ? std::make_unique<QTemporaryFile>()
                            : std::make_unique<QTemporaryFile>(directory + QStringLiteral("/download-XXXXXX")));
    if (!(*file)->open()) {
        done(nullptr, QStringLiteral("cannot create a temporary file: %1").arg((*file)->errorString()));
        return;
    }

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/octet-stream");
    QNetworkReply* reply = m_directNetwork->get(request);

    // Both handlers share this state: the byte count that feeds onChunk, and the first write
    // failure, after which later chunks are ignored.
    struct Progress {
        qint64 downloaded = 0;
        QString failure;
    };
    auto progress = std::make_shared<Progress>();
    const auto statusOk = [reply] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return !status.isNull() && status.toInt() >= 200 && status.toInt() <= 299;
    };

    const auto drain = [reply, file, progress, statusOk, onChunk = std::move(onChunk)] {
        if (!progress->failure.isEmpty())
            return;
        // A non-2xx reply is aborted before any of its body is written, so an error page never
        // lands in the file.
        if (!statusOk()) {
            reply->abort();
            return;
        }
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if ((*file)->write(chunk) != chunk.size()) {
            progress->failure = QStringLiteral("cannot write the download: %1").arg((*file)->errorString());
            reply->abort();
            return;
        }
        progress->downloaded += chunk.size();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        onChunk({chunk.size(), progress->downloaded, length.isValid() ? length.toLongLong() : -1});
    };
    connect(reply, &QNetworkReply::readyRead, this, drain);

    connect(reply, &QNetworkReply::finished, this, [reply, file, progress, statusOk, drain, done = std::move(done)] {
        reply->deleteLater();
        // Bytes still unread when finished arrives are drained first, so the file is complete
        // before it is flushed.
        if (reply->bytesAvailable() > 0)
            drain();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The order of these checks picks the message: a write failure first, then a bad status,
        // then the network error. A 404 that drain aborted therefore reports "download failed with
        // status 404" rather than the cancellation.
        if (!progress->failure.isEmpty())
            return done(nullptr, progress->failure);
        if (!status.isNull() && !statusOk())
            return done(nullptr, QStringLiteral("download failed with status %1").arg(status.toInt()));
        if (reply->error() != QNetworkReply::NoError)
            return done(nullptr, QStringLiteral("download failed: %1").arg(reply->errorString()));
        // The file is flushed and rewound so that done's receiver reads it from the start.
        if (!(*file)->flush() || !(*file)->seek(0))
            return done(nullptr, QStringLiteral("cannot read the download back: %1").arg((*file)->errorString()));
        done(std::move(*file), {});
    });
}

}  // namespace korvath::updater
