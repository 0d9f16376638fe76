#include "platform/SingleInstance.h"

#include "config/Identity.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace korvath::platform {

Q_LOGGING_CATEGORY(lcInstance, "korvath.instance")

namespace {
constexpr qsizetype kMaxMessage = 256 * 1024;
constexpr char kAck[] = "ok\n";

// This application's file with the given extension in `directory`.
QString instanceFile(const QString& directory, const char* extension)
{
    return directory + '/' + QString::fromLatin1(identity::kIdentifier) + '.' + QString::fromLatin1(extension);
}
}  // namespace

std::optional<QString> privateDirectoryProblem(const QString& path, uint owner)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("%1 is a symbolic link").arg(path);
    if (!info.isDir())
        return QStringLiteral("%1 is not a directory").arg(path);
    if (info.ownerId() != owner)
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(info.ownerId());
    constexpr auto shared =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.permissions() & shared)
        return QStringLiteral("%1 is open to other users (group or others have access)").arg(path);
    return std::nullopt;
}

SingleInstance::SingleInstance(QString directory, QObject* parent)
    : QObject(parent)
    , m_socketPath(instanceFile(directory, "sock"))
    , m_lock(std::make_unique<QLockFile>(instanceFile(directory, "lock")))
{
    // The running instance holds the lock for as long as it runs: only a lock whose process has
    // died counts as stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Directory SingleInstance::defaultDirectory()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    QString path = QString::fromLocal8Bit(runtimeDir);
    if (runtimeDir.isEmpty() || !QFileInfo::exists(path)) {
        path = QDir::tempPath() + '/' + QString::fromLatin1(identity::kIdentifier) + '-' + QString::number(::getuid());
        // Created private; one that already exists is taken only if it passes the check below.
        QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (const auto problem = privateDirectoryProblem(path, ::getuid()))
        return {path, *problem};
    return {path, {}};
}

SingleInstance::Start SingleInstance::start(const QStringList& args, int timeoutMs)
{
    if (m_lock->tryLock(0)) {
        listen();  // without the socket this still is the one instance; later launches fail
        return Start::Running;
    }
    // Another instance holds the lock; it may still be setting up its socket.
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (forwardToRunning(args, int(std::max<qint64>(deadline.remainingTime(), 1))))
            return Start::Forwarded;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    qCWarning(lcInstance) << "another instance holds" << m_lock->fileName() << "but did not take the arguments";
    return Start::Failed;
}

bool SingleInstance::forwardToRunning(const QStringList& args, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Wait for the running instance to confirm, so the arguments are not lost when we exit.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == kAck;
}

void SingleInstance::close()
{
    if (m_server)
        m_server->close();
    m_lock->unlock();
}

void SingleInstance::listen()
{
    // Holding the lock, any socket file there is left behind by an instance that died.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcInstance) << "single-instance socket unavailable:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its message is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const auto document = QJsonDocument::fromJson(socket->readLine(kMaxMessage));
            if (!document.isArray()) {
                socket->abort();
                return;
            }
            QStringList args;
            for (const auto& value : document.array())
                args << value.toString();
            socket->write(kAck);
            socket->flush();
            socket->disconnectFromServer();
            emit openRequested(args);
        });
    }
}

}  // namespace korvath::platform
