#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;

namespace korvath::platform {

// One running instance per user. The instance that takes the lock file becomes the running one
// and listens on a local socket; a later launch hands its arguments to it over that socket, then
// exits. Lock and socket live in a directory private to the user, so no other user can take the
// socket and receive the forwarded deep links.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // `directory` must be private to the user (see privateDirectoryProblem).
    explicit SingleInstance(QString directory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR when it exists, otherwise a directory in the temporary folder named after
    // the uid, created with mode 0700. Either must pass privateDirectoryProblem, or its problem
    // is returned: one made beforehand by another user is refused, not used.
    struct Directory {
        QString path;
        QString problem;  // non-empty when no safe directory is available
    };
    static Directory defaultDirectory();

    enum class Start {
        Running,    // this process is the instance: it holds the lock and listens
        Forwarded,  // the running instance took the arguments
        Failed,     // neither: the lock is held but nobody took the arguments
    };
    Start start(const QStringList& args, int timeoutMs = 3000);

    // Stops being the running instance (before an updated version starts).
    void close();

signals:
    void openRequested(const QStringList& args);

private:
    bool forwardToRunning(const QStringList& args, int timeoutMs);
    void listen();
    void acceptConnection();

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// Why `path` is not a directory only `owner` can use: it must be a real directory (no symbolic
// link), owned by `owner`, with no access for group or others. nullopt when it is.
std::optional<QString> privateDirectoryProblem(const QString& path, uint owner);

}  // namespace korvath::platform
