/*
 * Declares the app scheme to the web engine and answers its requests from the embedded asset
 * catalog, decompressing each asset and adding the content policy to HTML before handing the bytes
 * to the engine.
 */
#include "web/AppScheme.h"

#include "assets/AssetCatalog.h"
#include "assets/PolicyInjection.h"
#include "web/AppOrigin.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace korvath::web {

Q_LOGGING_CATEGORY(lcScheme, "korvath.scheme")

void registerSchemes()
{
    QWebEngineUrlScheme scheme(kAppScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // No default port, which matches isAppOrigin's requirement that the port be -1.
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    // Secure: a secure context (media capture, crypto.subtle). CorsEnabled: Vite's module scripts
    // are loaded in CORS mode. Not LocalAccessAllowed: the page has no business with file://.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

AppSchemeHandler::AppSchemeHandler(std::shared_ptr<const assets::AssetCatalog> assets, QString contentPolicy,
                                   QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_assets(std::move(assets))
    , m_contentPolicy(std::move(contentPolicy))
{
}

// Rejections go in this order: a method other than GET is denied, a foreign host or an unknown
// path is not found, and an asset that fails to decompress is a failed request.
void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (!isAppOrigin(url)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The fully decoded path lets "%20" and similar escapes match the catalog's plain paths.
    const auto* asset = m_assets->resolve(url.path(QUrl::FullyDecoded));
    if (!asset) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto body = assets::decompress(*asset);
    if (!body) {
        qCWarning(lcScheme) << "embedded asset is corrupt:" << asset->path;
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    const QByteArray contentType = assets::contentTypeFor(QString::fromUtf8(asset->path));
    // The content type is taken from the asset's path, and only HTML gets the policy injected.
    if (contentType == "text/html")
        body = assets::injectPolicyMeta(*body, m_contentPolicy);

    // The buffer has no parent; the connection below deletes it once the job is destroyed.
    auto* buffer = new QBuffer;
    buffer->setData(*body);
    buffer->open(QIODevice::ReadOnly);
    connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
    job->reply(contentType, buffer);
}

}  // namespace korvath::web
