#pragma once

#include "transfers/TransferSettings.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <variant>

namespace korvath::transfers {

// True for an https URL whose host is this machine: the loopback name and addresses, or the
// names under which Docker and Podman containers reach their host. http is never local (no
// certificate to relax). Hosts compare as the URL parser normalises them.
bool isLocalTarget(const QUrl& url);

// An HTTP client for one call: Qt's defaults (system proxy, redirects followed unless they go
// from https to http, no time-out) with certificates verified, except that with
// allowInsecureLocalTls a certificate failure of a local target is accepted; a redirect to
// any other host stays verified. Replies are its children: deleteLater() it when done.
class LocalAwareHttpClient final : public QNetworkAccessManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalAwareHttpClient)

public:
    // Fails with ShellText::TransferClientUnavailable when https is asked for and no TLS backend loads.
    static std::variant<LocalAwareHttpClient*, QString> build(const QUrl& url, const TransferSettings& settings);

    bool acceptsInvalidLocalCertificates() const { return m_acceptInvalidLocalCertificates; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    explicit LocalAwareHttpClient(bool acceptInvalidLocalCertificates);

    bool m_acceptInvalidLocalCertificates = false;
};

}  // namespace korvath::transfers
