/*
 * Filters argument lists down to deep-link URLs and keeps the latest batch as current.
 * setStartupArguments sets the list unconditionally, even to empty. handleOpenRequest replaces it
 * only when the new arguments carry a URL, and then emits newUrls, which registerWith forwards to
 * the page as deep_link:new_url.
 */
#include "services/DeepLinkService.h"

#include "bridge/Bridge.h"
#include "config/Identity.h"

#include <QUrl>

namespace korvath::services {

QStringList deepLinkUrls(const QStringList& args)
{
    QStringList urls;
    for (const auto& arg : args) {
        const auto colon = arg.indexOf(QLatin1Char(':'));
        // A colon at index 0 or no colon (-1) skips the argument. Otherwise the text before the
        // first colon must equal the scheme, ignoring case.
        if (colon <= 0 || arg.left(colon).compare(QLatin1String(identity::kDeepLinkScheme), Qt::CaseInsensitive) != 0)
            continue;
        // An argument with the right scheme that fails a strict parse is dropped silently, not
        // reported.
        if (QUrl(arg, QUrl::StrictMode).isValid())
            urls << arg;
    }
    return urls;
}

DeepLinkService::DeepLinkService(QObject* parent)
    : QObject(parent)
{
}

void DeepLinkService::setStartupArguments(const QStringList& args)
{
    m_current = deepLinkUrls(args);
}

bool DeepLinkService::handleOpenRequest(const QStringList& args)
{
    const auto urls = deepLinkUrls(args);
    if (urls.isEmpty())
        return false;
    m_current = urls;
    emit newUrls(urls);
    return true;
}

void DeepLinkService::registerWith(bridge::Bridge& bridge)
{
    bridge.addCommand(QStringLiteral("deep_link:get_current"),
                      [this](const QString&, const QJsonObject&, const bridge::Reply& reply) {
                          // An empty list is reported to the page as null, not as [].
                          reply.resolve(m_current.isEmpty() ? bridge::jsonNull() : QVariant(m_current));
                      });
    bridge.forwardEvent(this, &DeepLinkService::newUrls, QStringLiteral("deep_link:new_url"));
}

}  // namespace korvath::services
