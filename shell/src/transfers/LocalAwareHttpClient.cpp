/*
 * Builds per-transfer network access managers that verify certificates but may accept certificate
 * errors from servers on this machine. build checks for a TLS backend and decides, from the
 * settings and the first URL, whether relaxing is allowed at all. createRequest then hooks every
 * reply, so that each certificate failure is checked again against the URL the reply has reached.
 */
#include "transfers/LocalAwareHttpClient.h"

#include "app/ShellTexts.h"

#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslSocket>

#include <array>

namespace korvath::transfers {

namespace {

constexpr std::array<const char*, 5> kLocalHosts = {
    "localhost", "127.0.0.1", "::1", "host.docker.internal", "host.containers.internal",
};

// Proxies as the desktop configures them, asked per request, without touching Qt's global
// application proxy.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

}  // namespace

bool isLocalTarget(const QUrl& url)
{
    if (url.scheme() != u"https")
        return false;
    // The host must match an entry exactly, so a name such as "a.localhost" is not local.
    const QString host = url.host(QUrl::FullyEncoded);
    for (const char* local : kLocalHosts)
        if (host == QLatin1StringView(local))
            return true;
    return false;
}

LocalAwareHttpClient::LocalAwareHttpClient(bool acceptInvalidLocalCertificates)
    : m_acceptInvalidLocalCertificates(acceptInvalidLocalCertificates)
{
    // The manager takes ownership of the factory, and system proxies are looked up anew for each
    // request.
    setProxyFactory(new SystemProxyFactory);
}

std::variant<LocalAwareHttpClient*, QString> LocalAwareHttpClient::build(const QUrl& url,
                                                                         const TransferSettings& settings)
{
    if (url.scheme() == u"https" && !QSslSocket::supportsSsl())
        return shellText(ShellText::TransferClientUnavailable);
    // Relaxing needs both the setting and a local first URL. An http URL skips the TLS backend
    // check because it needs none.
    return new LocalAwareHttpClient(settings.allowInsecureLocalTls && isLocalTarget(url));
}

QNetworkReply* LocalAwareHttpClient::createRequest(Operation op, const QNetworkRequest& request,
                                                   QIODevice* outgoingData)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    if (m_acceptInvalidLocalCertificates) {
        // The reply is the connection's context, so the handler goes away together with the reply.
        connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError>&) {
            // reply->url() follows redirects: only a hop that stays on this machine is relaxed.
            if (isLocalTarget(reply->url()))
                reply->ignoreSslErrors();
        });
    }
    return reply;
}

}  // namespace korvath::transfers
