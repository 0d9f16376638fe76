/*
 * Registers the three credential commands on the bridge. Each one reads and checks its key, then
 * starts a QtKeychain job under the application identifier, and the job's finished signal resolves
 * or rejects the reply. Jobs delete themselves once done and never fall back to an insecure store.
 * Each job is raced against a timer tied to it, so a store that never answers still ends in the
 * fixed "unavailable" rejection. Every store error other than a missing entry maps to that same
 * message.
 */
#include "credentials/CredentialService.h"

#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "config/Identity.h"
#include "credentials/CredentialKeys.h"

#include <qt6keychain/keychain.h>

#include <QLoggingCategory>
#include <QTimer>

namespace korvath::credentials {

Q_LOGGING_CATEGORY(lcCredentials, "korvath.credentials")

namespace {

using bridge::Reply;

template <typename Job>
Job* newJob(const QString& key)
{
    // The service name is the application identifier, so entries are stored under that identifier
    // plus the token name.
    auto* job = new Job(QString::fromLatin1(identity::kIdentifier));
    job->setAutoDelete(true);
    // Never fall back to a plain file: without a Secret Service the web client keeps the
    // tokens in memory instead.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// A keyring that waits for an unlock prompt nobody answers (no prompter on a bare session) would
// leave the page waiting forever; after this long the call counts as unavailable.
constexpr int kStoreTimeoutMs = 30000;

template <typename Job>
void startWithTimeout(Job* job, const Reply& reply)
{
    // The job is the timer's context object. Once the job finishes and deletes itself, the pending
    // timeout is dropped and never fires.
    QTimer::singleShot(kStoreTimeoutMs, job, [reply] {
        qCWarning(lcCredentials) << "credential store did not answer in time";
        reply.reject(QString::fromLatin1(kUnavailable));
    });
    job->start();
}

// Secret Service failures (none running, keyring locked) are all the same to the page.
void rejectUnavailable(const QKeychain::Job& job, const Reply& reply)
{
    qCWarning(lcCredentials) << "credential store error:" << job.error() << job.errorString();
    reply.reject(QString::fromLatin1(kUnavailable));
}

}  // namespace

void CredentialService::registerWith(bridge::Bridge& bridge)
{
    bridge.addCommand(
        QStringLiteral("credential_get"), [](const QString& command, const QJsonObject& args, const Reply& reply) {
            bridge::ArgumentReader read(command, args);
            const QString key = readCredentialKey(read);
            if (!read.ok())
                return reply.reject(read.error());
            auto* job = newJob<QKeychain::ReadPasswordJob>(key);
            QObject::connect(job, &QKeychain::Job::finished, [reply](QKeychain::Job* done) {
                // A missing entry is not a failure: the page gets null, the same answer it gets
                // for a stored blank value.
                if (done->error() == QKeychain::EntryNotFound)
                    return reply.resolve(bridge::jsonNull());
                if (done->error() != QKeychain::NoError)
                    return rejectUnavailable(*done, reply);
                // Surrounding whitespace is trimmed on read, so a value stored as nothing but
                // spaces also comes back as null.
                const QString value = static_cast<QKeychain::ReadPasswordJob*>(done)->textData().trimmed();
                reply.resolve(value.isEmpty() ? bridge::jsonNull() : QVariant(value));
            });
            startWithTimeout(job, reply);
        });

    bridge.addCommand(QStringLiteral("credential_set"),
                      [](const QString& command, const QJsonObject& args, const Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const QString key = readCredentialKey(read);
                          // Both arguments are read before the single ok() check, so a bad key or
                          // a missing value rejects with the error the reader recorded.
                          const QString value = read.string(QStringLiteral("value"));
                          if (!read.ok())
                              return reply.reject(read.error());
                          auto* job = newJob<QKeychain::WritePasswordJob>(key);
                          // The value is stored exactly as given. Nothing is trimmed or checked
                          // for emptiness on write; trimming happens only on read.
                          job->setTextData(value);
                          QObject::connect(job, &QKeychain::Job::finished, [reply](QKeychain::Job* done) {
                              if (done->error() != QKeychain::NoError)
                                  return rejectUnavailable(*done, reply);
                              // Resolves with no value once the keyring has accepted the write.
                              reply.resolve();
                          });
                          startWithTimeout(job, reply);
                      });

    bridge.addCommand(QStringLiteral("credential_delete"),
                      [](const QString& command, const QJsonObject& args, const Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const QString key = readCredentialKey(read);
                          if (!read.ok())
                              return reply.reject(read.error());
                          // Goes through the same key check as get and set, so a key outside the
                          // two token names is refused before the keyring is asked.
                          auto* job = newJob<QKeychain::DeletePasswordJob>(key);
                          QObject::connect(job, &QKeychain::Job::finished, [reply](QKeychain::Job* done) {
                              // Deleting what is not there leaves the store as asked.
                              if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound)
                                  return rejectUnavailable(*done, reply);
                              reply.resolve();
                          });
                          startWithTimeout(job, reply);
                      });
}

}  // namespace korvath::credentials
