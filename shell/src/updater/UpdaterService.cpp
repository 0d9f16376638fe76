/*
 * Serves two bridge commands that share one environment. The check command asks the update
 * endpoint whether a newer release exists and resolves with its details or null. The install
 * command checks again and hands any release it finds to an InstallRun. That run downloads the
 * archive, verifies its minisign signature, keeps it in the download cache, installs it and then
 * restarts. Each call builds its own Updater, parented to the bridge until its callback has run.
 * Install progress and failure reach the web client as kProgressEvent events of kind started,
 * progress, finished and error, and a successful install ends in restart rather than in a reply.
 */
#include "updater/UpdaterService.h"

#include "app/ShellTexts.h"
#include "bridge/Bridge.h"
#include "config/BuildConfig.h"
#include "config/Identity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QVariantMap>

namespace korvath::updater {

Q_LOGGING_CATEGORY(lcUpdater, "korvath.updater")

namespace {

using bridge::Reply;

void logWarning(const char* line, const QString& error)
{
    qCWarning(lcUpdater).noquote() << line << error;
}

// Each command builds its own updater; it lives until the command's callbacks are done.
Updater* buildUpdater(const UpdaterSettings& settings, QObject* owner, QString* rejection)
{
    QString error;
    std::unique_ptr<Updater> updater = Updater::build(settings, &error);
    if (!updater) {
        logWarning("updater configuration invalid:", error);
        *rejection = shellText(ShellText::UpdaterConfigUnreadable);
        return nullptr;
    }
    // Parenting to owner puts the updater in Qt's object tree, so the release below hands
    // ownership to that tree and not to the caller.
    updater->setParent(owner);
    return updater.release();
}

// Absent text becomes JSON null rather than an empty string, so the client can tell missing notes
// from empty ones.
QVariant textOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : bridge::jsonNull();
}

QVariantMap updateInfo(const AvailableRelease& release)
{
    return {
        {QStringLiteral("version"), release.version},
        {QStringLiteral("currentVersion"), release.currentVersion},
        {QStringLiteral("notes"), textOrNull(release.notes)},
        {QStringLiteral("pubDate"), release.pubDate ? QVariant(release.pubDate->toDisplayText()) : bridge::jsonNull()},
    };
}

// Negative values mean unknown and are sent as null: countOrNull(-1) gives null, while
// countOrNull(0) gives 0.
QVariant countOrNull(qint64 value)
{
    return value >= 0 ? QVariant(value) : bridge::jsonNull();
}

// Every event carries all five keys; kinds that know no sizes (finished, error) keep the -1
// defaults, which arrive as null.
QVariantMap progressPayload(const char* kind, const QString& version, qint64 contentLength = -1,
                            qint64 chunkLength = -1, qint64 downloadedBytes = -1)
{
    return {
        {QStringLiteral("kind"), QString::fromLatin1(kind)},
        {QStringLiteral("version"), version},
        {QStringLiteral("contentLength"), countOrNull(contentLength)},
        {QStringLiteral("chunkLength"), countOrNull(chunkLength)},
        {QStringLiteral("downloadedBytes"), countOrNull(downloadedBytes)},
    };
}

void checkForUpdate(bridge::Bridge& bridge, const UpdaterEnvironment& env, const Reply& reply)
{
    QString rejection;
    Updater* updater = buildUpdater(env.settings, &bridge, &rejection);
    if (!updater)
        return reply.reject(rejection);
    // deleteLater defers freeing the updater to the event loop, so it is not destroyed while its
    // call into this lambda may still be on the stack.
    updater->check([updater, reply](const CheckOutcome& outcome) {
        updater->deleteLater();
        switch (outcome.kind) {
        case CheckOutcome::Kind::TimedOut:
            logWarning("updater check timed out:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateCheckTimedOut));
        case CheckOutcome::Kind::Failed:
            logWarning("updater check failed:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateCheckFailed));
        // Being up to date resolves with null; only timeouts and failures reject.
        case CheckOutcome::Kind::NoRelease:
            return reply.resolve(bridge::jsonNull());
        case CheckOutcome::Kind::Release:
            return reply.resolve(updateInfo(*outcome.release));
        }
    });
}

// Download, verification and installation of one release; every failure ends in fail().
class InstallRun final : public QObject {
public:
    // The run is parented to the bridge and takes the updater as its child, so the updater
    // outlives the check that created it and goes away with the run.
    InstallRun(bridge::Bridge& bridge, const UpdaterEnvironment& env, Updater* updater, AvailableRelease release,
               Reply reply)
        : QObject(&bridge)
        , m_bridge(bridge)
        , m_env(env)
        , m_updater(updater)
        , m_release(std::move(release))
        , m_reply(std::move(reply))
    {
        m_updater->setParent(this);
    }

    // The steps run in this order: can the location be replaced, does the signature parse, is
    // there a kept download, can the cache directory be made, and only then the download.
    void start()
    {
        // Asked before the download: a location that can never be replaced is not worth one.
        if (const QString refusal = checkReplaceable(m_env.location, *m_env.privileged); !refusal.isEmpty())
            return fail(refusal);
        QString error;
        // The signature is parsed once and serves both the kept-download check and the
        // verification of a fresh download.
        m_signature = MinisignSignature::parseBase64(m_release.artifact.signature, &error);
        if (!m_signature)
            return fail(error);
        // A kept archive that still verifies skips the network entirely.
        if (installKeptDownload())
            return;
        if (!m_env.downloadCache.isEmpty() && !QDir().mkpath(m_env.downloadCache))
            return fail(QStringLiteral("cannot create %1").arg(m_env.downloadCache));
        m_updater->download(
            m_release.artifact.url, m_env.downloadCache,
            [this](const DownloadChunk& chunk) {
                // m_started makes exactly one started event precede the first progress event; it
                // reports zero bytes downloaded and no chunk length.
                if (!m_started) {
                    m_started = true;
                    emitProgress(progressPayload("started", m_release.version, chunk.contentLength, -1, 0));
                }
                emitProgress(progressPayload("progress", m_release.version, chunk.contentLength, chunk.chunkLength,
                                             chunk.downloadedBytes));
            },
            [this](std::unique_ptr<QTemporaryFile> archive, const QString& error) {
                // A null archive means the download failed, and error says why.
                if (!archive)
                    return fail(error);
                emitProgress(progressPayload("finished", m_release.version));
                // The archive is verified against the updater's public key before it is kept or
                // installed.
                if (const QString invalid = verify(*archive); !invalid.isEmpty())
                    return fail(invalid);
                keepAndInstall(std::move(archive));
            });
    }

private:
    // The kept download of this very release (same version and signature), if there is one.
    QString keptPath() const
    {
        // No cache means nothing is kept, so there is no path.
        if (m_env.downloadCache.isEmpty())
            return {};
        // The name comes from SHA-256 over version, newline and signature, cut to 32 hex digits. A
        // release re-signed under the same version therefore gets a new name, and a cache "/c"
        // yields "/c/release-<32 hex>.tar.gz".
        const QByteArray key = QCryptographicHash::hash(
            m_release.version.toUtf8() + '\n' + m_release.artifact.signature.toUtf8(), QCryptographicHash::Sha256);
        return m_env.downloadCache
            + QStringLiteral("/release-%1.tar.gz").arg(QString::fromLatin1(key.toHex().left(32)));
    }

    QString verify(QIODevice& archive) const { return verifyMinisign(m_updater->publicKey(), *m_signature, archive); }

    // Returns true only once it has started installing; false sends the caller on to a fresh
    // download.
    bool installKeptDownload()
    {
        const QString path = keptPath();
        QFile kept(path);
        if (path.isEmpty() || !kept.open(QIODevice::ReadOnly))
            return false;
        // Checked again: the file sat in a place the user can write to.
        if (const QString invalid = verify(kept); !invalid.isEmpty()) {
            qCWarning(lcUpdater).noquote() << "discarding the kept download:" << invalid;
            // The file is removed so that the next attempt downloads afresh instead of failing
            // here again.
            kept.remove();
            return false;
        }
        qCInfo(lcUpdater).noquote() << "installing the download kept from an earlier attempt" << m_release.version;
        // A kept download sends finished without started or progress events.
        emitProgress(progressPayload("finished", m_release.version));
        install(path);
        return true;
    }

    // Without a cache, m_archive holds the temporary file so it stays on disk until the run itself
    // is destroyed.
    void keepAndInstall(std::unique_ptr<QTemporaryFile> archive)
    {
        const QString path = keptPath();
        if (path.isEmpty()) {
            m_archive = std::move(archive);
            return install(m_archive->fileName());
        }
        // Only the newest release is worth keeping.
        const QFileInfoList older =
            QDir(m_env.downloadCache).entryInfoList({QStringLiteral("release-*.tar.gz")}, QDir::Files);
        // Clearing every release-*.tar.gz also clears the target name, which QFile::rename needs
        // because it will not overwrite an existing file.
        for (const QFileInfo& file : older)
            QFile::remove(file.filePath());
        // Auto-removal is turned off first; otherwise the file would delete itself when archive
        // goes out of scope at the end of this method.
        archive->close();
        archive->setAutoRemove(false);
        if (!QFile::rename(archive->fileName(), path)) {
            // With auto-removal off, a failed rename would leave the temporary file behind, so it
            // is removed here.
            QFile::remove(archive->fileName());
            return fail(QStringLiteral("cannot keep the download as %1").arg(path));
        }
        install(path);
    }

    void install(const QString& archivePath)
    {
        // The installer is a child of the run, so fail's deleteLater also ends it.
        auto* installer = new ReleaseInstaller(m_env.location, *m_env.privileged, this);
        installer->install(archivePath, m_release.artifact.signature, [this, archivePath](const QString& installError) {
            if (!installError.isEmpty())
                return fail(installError);
            // Only a cached archive is removed here; a temporary one in m_archive goes away with
            // the run.
            if (!m_env.downloadCache.isEmpty())
                QFile::remove(archivePath);
            qCInfo(lcUpdater).noquote() << "installed" << m_release.version << "into" << m_env.location.directory;
            deleteLater();
            // The web client never sees a result: the process ends and the new version starts.
            if (m_env.restart)
                m_env.restart(m_env.location);
        });
    }

    // Every failure ends here. The details go to the log, the client gets an error event and a
    // generic rejection, and deleteLater frees the run together with its updater, installer and
    // temporary archive.
    void fail(const QString& error)
    {
        logWarning("updater download/install failed:", error);
        emitProgress(progressPayload("error", m_release.version));
        m_reply.reject(shellText(ShellText::UpdateInstallFailed));
        deleteLater();
    }

    void emitProgress(const QVariantMap& payload) { m_bridge.emitEvent(QString::fromLatin1(kProgressEvent), payload); }

    bridge::Bridge& m_bridge;
    // A reference into the environment the command handlers share.
    const UpdaterEnvironment& m_env;
    Updater* m_updater;
    AvailableRelease m_release;
    Reply m_reply;
    std::optional<MinisignSignature> m_signature;
    bool m_started = false;
    std::unique_ptr<QTemporaryFile> m_archive;
};

// Each rejecting branch below frees the updater itself; the release branch hands it to the run
// instead.
void installUpdate(bridge::Bridge& bridge, const UpdaterEnvironment& env, const Reply& reply)
{
    QString rejection;
    Updater* updater = buildUpdater(env.settings, &bridge, &rejection);
    if (!updater)
        return reply.reject(rejection);
    // No state is kept between commands: the install checks again before downloading.
    updater->check([&bridge, &env, updater, reply](const CheckOutcome& outcome) {
        switch (outcome.kind) {
        case CheckOutcome::Kind::TimedOut:
            updater->deleteLater();
            logWarning("updater install lookup timed out:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateLookupTimedOut));
        case CheckOutcome::Kind::Failed:
            updater->deleteLater();
            logWarning("updater install lookup failed:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateLookupFailed));
        case CheckOutcome::Kind::NoRelease:
            updater->deleteLater();
            return reply.reject(shellText(ShellText::NoNewRelease));
        case CheckOutcome::Kind::Release:
            (new InstallRun(bridge, env, updater, *outcome.release, reply))->start();
            return;
        }
    });
}

}  // namespace

UpdaterSettings updaterSettingsFrom(const BuildConfig& config)
{
    UpdaterSettings settings;
    settings.endpoint = config.updaterEndpoint;
    settings.publicKey = config.updaterPublicKey;
    // The version comes from the build identity and not from the build configuration.
    settings.currentVersion = QString::fromLatin1(identity::kVersion);
    return settings;
}

// The environment is moved into one shared, const object that both handlers capture.
UpdaterService::UpdaterService(UpdaterEnvironment environment)
    : m_environment(std::make_shared<const UpdaterEnvironment>(std::move(environment)))
{
}

void UpdaterService::registerWith(bridge::Bridge& bridge)
{
    // Each handler holds its own copy of the shared_ptr, so the environment lives as long as the
    // bridge keeps the handlers; both ignore the command's arguments.
    const auto env = m_environment;
    bridge.addCommand(QStringLiteral("check_for_app_update"),
                      [&bridge, env](const QString&, const QJsonObject&, const Reply& reply) {
                          checkForUpdate(bridge, *env, reply);
                      });
    bridge.addCommand(
        QStringLiteral("install_app_update"),
        [&bridge, env](const QString&, const QJsonObject&, const Reply& reply) { installUpdate(bridge, *env, reply); });
}

}  // namespace korvath::updater
