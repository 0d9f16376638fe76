#include "platform/SingleInstance.h"

#include "config/Identity.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <unistd.h>

namespace korvath::platform {

Q_LOGGING_CATEGORY(lcInstance, "korvath.instance")

namespace {
constexpr qsizetype kMaxMessage = 256 * 1024;
constexpr char kAck[] = "ok\n";
}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

QString SingleInstance::defaultSocketPath()
{
    const QString name = QString::fromLatin1(identity::kIdentifier);
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QDir(QString::fromLocal8Bit(runtimeDir)).exists())
        return QString::fromLocal8Bit(runtimeDir) + '/' + name + QStringLiteral(".sock");
    return QDir::tempPath() + '/' + name + '-' + QString::number(::getuid()) + QStringLiteral(".sock");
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
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Left behind by an instance that crashed: nobody answered forwardToRunning.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) {
            qCWarning(lcInstance) << "single-instance socket unavailable:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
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
