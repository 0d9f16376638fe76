/*
 * A loopback HTTP/1.1 test server that records each complete request and answers it from a
 * path-keyed table of callbacks. Each connection gets its own buffer that grows across reads until
 * parse finds a whole request. The matching route's bytes, or a 404, are then written and the
 * connection is closed. With a TLS configuration the same flow runs over QSslServer.
 */
#pragma once

// A small HTTP/1.1 server on the loopback address for transfer tests, plain or TLS with a
// certificate made at test time. One request per connection; the route table answers.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers;  // names lower-cased
    QByteArray body;
};

class LocalHttpServer {
public:
    // Answers with raw response bytes; the connection closes after them.
    using Route = std::function<QByteArray(const RecordedRequest&)>;

    // A self-signed certificate for localhost, 127.0.0.1 and ::1 made with openssl.
    static std::optional<QSslConfiguration> selfSignedTls(QString* error)
    {
        // The directory and its files are removed when this function returns, so both files are
        // read in first. error must not be null, since every failure writes to it.
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                       "1", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1",
                       "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        // A failed start, a 30 s time-out and a non-zero exit all land here, with the tool's error
        // output and Qt's process error joined.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            *error = QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
            return std::nullopt;
        }
        QFile certFile(dir.filePath("cert.pem"));
        QFile keyFile(dir.filePath("key.pem"));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("openssl wrote no certificate");
            return std::nullopt;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        // The key type matches the EC key requested from openssl; VerifyNone means the server asks
        // no certificate of the client.
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        return config;
    }

    explicit LocalHttpServer(std::optional<QSslConfiguration> tls = std::nullopt)
    {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            QObject::connect(server.get(), &QSslServer::pendingConnectionAvailable, [this] { acceptAll(); });
            m_server = std::move(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
            QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] { acceptAll(); });
        }
        // With no port given, the system picks a free one; port() and url() read it back.
        m_server->listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server->serverPort(); }
    QString url(const QString& host, const QString& path) const
    {
        const QString scheme =
            dynamic_cast<QSslServer*>(m_server.get()) ? QStringLiteral("https") : QStringLiteral("http");
        return QStringLiteral("%1://%2:%3%4").arg(scheme, host).arg(port()).arg(path);
    }

    void route(const QByteArray& path, Route answer) { m_routes.insert(path, std::move(answer)); }
    const QList<RecordedRequest>& requests() const { return m_requests; }

    // response(200, "hi") is the status line "HTTP/1.1 200 X", Content-Length: 2, Connection:
    // close, a blank line, then hi. Each extra header must end in CRLF itself.
    static QByteArray response(int status, const QByteArray& body = {}, const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // Shared with the read handler, so the buffer lives as long as the connection and
            // gathers every read.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (auto request = parse(*buffer)) {
                    m_requests << *request;
                    const auto route = m_routes.constFind(request->path);
                    // Matched on the exact path from the request line, query included; an unknown
                    // path gets 404 with an empty body.
                    socket->write(route == m_routes.cend() ? response(404) : (*route)(*request));
                    socket->disconnectFromHost();
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // A whole request (headers and Content-Length body), or nothing yet.
    static std::optional<RecordedRequest> parse(const QByteArray& data)
    {
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return std::nullopt;
        // Splitting on LF and trimming each line also drops the CR of each CRLF.
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            // A line with no colon, or with one at its start, is skipped; a repeated header keeps
            // its last value.
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing or non-numeric Content-Length counts as 0. With the blank line at offset 40
        // and a length of 5, the request is whole at 49 bytes.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (data.size() < headerEnd + 4 + length)
            return std::nullopt;
        request.body = data.mid(headerEnd + 4, length);
        return request;
    }

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Route> m_routes;
    QList<RecordedRequest> m_requests;
};
