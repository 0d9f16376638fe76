#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace korvath::platform {

// One running instance per user. A later launch hands its arguments to the running one over a
// local socket in the user's runtime directory, then exits.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // Per user: $XDG_RUNTIME_DIR (private to the user) or, without it, a name carrying the uid.
    static QString defaultSocketPath();

    // True when a running instance took the arguments.
    bool forwardToRunning(const QStringList& args, int timeoutMs = 3000);

    // Becomes the running instance. False when the socket cannot be created.
    bool listen();

    // Stops being the running instance (before an updated version starts).
    void close();

signals:
    void openRequested(const QStringList& args);

private:
    void acceptConnection();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

}  // namespace korvath::platform
