/*
 * Test helpers for the updater: signing keys and signatures made by running the minisign tool,
 * gzip tar archives written entry by entry with libarchive, and a loopback server with canned GET
 * answers. The key pair lives in its own temporary directory for as long as the object does. The
 * server records every request head and sends known paths' bodies in 64 KiB pieces. Unknown paths
 * stay unanswered, so client time-outs can be tested.
 */
#pragma once

// Helpers of the updater tests: key pairs and signatures from the real minisign tool, release
// archives written with libarchive, and a small HTTP server on the loopback interface.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <vector>

namespace updater_test {

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    // Each pass handles events for at most 20 ms before done is checked again; a last check after
    // the deadline decides the result.
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline int runTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, args);
    // Input is written before the write channel closes, so a tool reading standard input sees its
    // end.
    process.write(input);
    process.closeWriteChannel();
    // A time-out or a crash gives -1; otherwise the tool's exit code is returned.
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A minisign key pair made by the minisign tool, without a password.
class MinisignKeyPair {
public:
    MinisignKeyPair()
    {
        // ok records whether generation succeeded; both key paths lie in this object's temporary
        // directory.
        ok = runTool(QStringLiteral("minisign"),
                     {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), pubPath(), QStringLiteral("-s"),
                      secPath()})
            == 0;
    }
    QString pubPath() const { return m_dir.filePath(QStringLiteral("key.pub")); }
    QString secPath() const { return m_dir.filePath(QStringLiteral("key.sec")); }
    // The configured form: base64 of the public-key file.
    QString publicKeyConfig() const { return QString::fromLatin1(readFile(pubPath()).toBase64()); }

    // The signature file's text for file, as `minisign -S` writes it.
    QByteArray sign(const QString& file, bool legacy = false, const QString& trustedComment = QStringLiteral("release"))
    {
        QStringList args{QStringLiteral("-S"),
                         QStringLiteral("-s"),
                         secPath(),
                         QStringLiteral("-m"),
                         file,
                         QStringLiteral("-x"),
                         file + QStringLiteral(".minisig"),
                         QStringLiteral("-t"),
                         trustedComment};
        if (legacy)
            args << QStringLiteral("-l");
        // A failed signing returns empty bytes. The signature is written next to file, with
        // .minisig appended.
        if (runTool(QStringLiteral("minisign"), args) != 0)
            return {};
        return readFile(file + QStringLiteral(".minisig"));
    }

    bool ok = false;

private:
    QTemporaryDir m_dir;
};

// One entry of a test archive.
struct ArchiveEntry {
    enum class Kind { File, Directory, Symlink, Hardlink, Fifo, CharDevice };
    QString path;
    Kind kind = Kind::File;
    // For Symlink and Hardlink this is the target path; only File writes it as data.
    QByteArray content;  // file content, or link target
    int mode = 0644;
};

inline bool writeTarGz(const QString& archivePath, const std::vector<ArchiveEntry>& entries)
{
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    // ok turns false at the first failed step. From then on no further header or data is written,
    // but the loop still runs to its end.
    bool ok = archive_write_open_filename(writer, QFile::encodeName(archivePath).constData()) == ARCHIVE_OK;
    for (const ArchiveEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.toUtf8().constData());
        archive_entry_set_perm(entry, item.mode);
        switch (item.kind) {
        case ArchiveEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, item.content.size());
            break;
        case ArchiveEntry::Kind::Directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ArchiveEntry::Kind::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.content.constData());
            break;
        // A hard link is a regular-file entry that names its target and carries no data of its
        // own.
        case ArchiveEntry::Kind::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, item.content.constData());
            break;
        case ArchiveEntry::Kind::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        case ArchiveEntry::Kind::CharDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdevmajor(entry, 1);
            archive_entry_set_rdevminor(entry, 3);  // the null device
            break;
        }
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK;
        // The data write must report every byte as written.
        if (item.kind == ArchiveEntry::Kind::File && !item.content.isEmpty())
            ok = ok && archive_write_data(writer, item.content.constData(), item.content.size()) == item.content.size();
        archive_entry_free(entry);
    }
    // Close is called before ok is tested, so the archive is closed and freed even after an
    // earlier failure.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

// Answers GET requests by path on 127.0.0.1. A path without a route is held open without an
// answer (a server that never answers).
class LoopbackHttpServer {
public:
    // With withContentLength false, the body is sent without a length, so the client learns its
    // end only when the connection closes.
    struct Route {
        int status = 200;
        QByteArray body;
        bool withContentLength = true;
    };

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { handle(socket); });
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void route(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }
    QStringList requests;            // "GET /path"
    QList<QByteArray> requestHeads;  // raw request heads, in order

private:
    void handle(QTcpSocket* socket)
    {
        // Bytes for this socket gather here until a full request head arrives. The head is then
        // consumed and any body is ignored.
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pending.left(end);
        pending.clear();
        requestHeads << head;
        // "GET /a HTTP/1.1" gives the path /a, recorded as "GET /a".
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = QString::fromLatin1(requestLine.value(1));
        requests << QStringLiteral("%1 %2").arg(QString::fromLatin1(requestLine.value(0)), path);
        const auto it = m_routes.constFind(path);
        if (it == m_routes.constEnd())
            return;  // hold the connection: the client's own limit must end it
        QByteArray response = "HTTP/1.1 " + QByteArray::number(it->status) + " X\r\nConnection: close\r\n";
        // A 204 carries neither type nor length, and the connection closes right after the head.
        if (it->status != 204) {
            response += "Content-Type: application/octet-stream\r\n";
            if (it->withContentLength)
                response += "Content-Length: " + QByteArray::number(it->body.size()) + "\r\n";
        }
        response += "\r\n";
        socket->write(response);
        if (it->status == 204)
            return socket->disconnectFromHost();
        sendPaced(socket, it->body, 0);
    }

    // The body goes out in pieces a few milliseconds apart, so a client sees it arrive in more
    // than one chunk.
    static void sendPaced(QTcpSocket* socket, QByteArray body, qsizetype offset)
    {
        // A 150 KiB body goes out as 64, 64 and 22 KiB, 5 ms apart, and the connection closes
        // after the last piece. An empty body closes at once.
        constexpr qsizetype kPiece = 64 * 1024;
        socket->write(body.mid(offset, kPiece));
        if (offset + kPiece >= body.size())
            return socket->disconnectFromHost();
        // The timer belongs to the socket and the guard is checked again, so a socket that is gone
        // before the next piece ends the sending.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(5, socket, [guard, body, offset] {
            if (guard)
                sendPaced(guard, body, offset + kPiece);
        });
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

}  // namespace updater_test
