#include "updater/UpdaterService.h"

#include "app/ShellTexts.h"
#include "bridge/Bridge.h"
#include "config/BuildConfig.h"
#include "config/Identity.h"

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
    updater->setParent(owner);
    return updater.release();
}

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

QVariant countOrNull(qint64 value)
{
    return value >= 0 ? QVariant(value) : bridge::jsonNull();
}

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
    updater->check([updater, reply](const CheckOutcome& outcome) {
        updater->deleteLater();
        switch (outcome.kind) {
        case CheckOutcome::Kind::TimedOut:
            logWarning("updater check timed out:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateCheckTimedOut));
        case CheckOutcome::Kind::Failed:
            logWarning("updater check failed:", outcome.error);
            return reply.reject(shellText(ShellText::UpdateCheckFailed));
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

    void start()
    {
        m_updater->download(
            m_release.artifact.url,
            [this](const DownloadChunk& chunk) {
                if (!m_started) {
                    m_started = true;
                    emitProgress(progressPayload("started", m_release.version, chunk.contentLength, -1, 0));
                }
                emitProgress(progressPayload("progress", m_release.version, chunk.contentLength, chunk.chunkLength,
                                             chunk.downloadedBytes));
            },
            [this](std::unique_ptr<QTemporaryFile> archive, const QString& error) {
                if (!archive)
                    return fail(error);
                emitProgress(progressPayload("finished", m_release.version));
                verifyAndInstall(std::move(archive));
            });
    }

private:
    void verifyAndInstall(std::unique_ptr<QTemporaryFile> archive)
    {
        QString error;
        const auto signature = MinisignSignature::parseBase64(m_release.artifact.signature, &error);
        if (!signature)
            return fail(error);
        error = verifyMinisign(m_updater->publicKey(), *signature, *archive);
        if (!error.isEmpty())
            return fail(error);

        m_archive = std::move(archive);
        auto* installer = new ReleaseInstaller(m_env.location, *m_env.privileged, this);
        installer->install(m_archive->fileName(), [this](const QString& installError) {
            if (!installError.isEmpty())
                return fail(installError);
            qCInfo(lcUpdater).noquote() << "installed" << m_release.version << "into" << m_env.location.directory;
            deleteLater();
            // The web client never sees a result: the process ends and the new version starts.
            if (m_env.restart)
                m_env.restart(m_env.location);
        });
    }

    void fail(const QString& error)
    {
        logWarning("updater download/install failed:", error);
        emitProgress(progressPayload("error", m_release.version));
        m_reply.reject(shellText(ShellText::UpdateInstallFailed));
        deleteLater();
    }

    void emitProgress(const QVariantMap& payload) { m_bridge.emitEvent(QString::fromLatin1(kProgressEvent), payload); }

    bridge::Bridge& m_bridge;
    const UpdaterEnvironment& m_env;
    Updater* m_updater;
    AvailableRelease m_release;
    Reply m_reply;
    bool m_started = false;
    std::unique_ptr<QTemporaryFile> m_archive;
};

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
    settings.currentVersion = QString::fromLatin1(identity::kVersion);
    return settings;
}

UpdaterService::UpdaterService(UpdaterEnvironment environment)
    : m_environment(std::make_shared<const UpdaterEnvironment>(std::move(environment)))
{
}

void UpdaterService::registerWith(bridge::Bridge& bridge)
{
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
