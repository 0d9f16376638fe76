/*
 * Implements open_external_url. The url argument is parsed with browser-style rules and anything
 * other than http or https is refused. The serialized URL is then handed to the browser launcher
 * on the service's own thread pool, and the outcome is turned into a reply back on this object.
 */
#include "links/ExternalLinkService.h"

#include "app/BlockingTask.h"
#include "app/ShellTexts.h"
#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "links/WebUrl.h"
#include "platform/BrowserLauncher.h"

namespace korvath::links {

ExternalLinkService::ExternalLinkService(platform::BrowserLauncher& launcher, QObject* parent)
    : QObject(parent)
    , m_launcher(launcher)
{
}

ExternalLinkService::~ExternalLinkService() = default;

void ExternalLinkService::registerWith(bridge::Bridge& bridge)
{
    bridge.addCommand(QStringLiteral("open_external_url"),
                      [this](const QString& command, const QJsonObject& args, const bridge::Reply& reply) {
                          openExternalUrl(command, args, reply);
                      });
}

void ExternalLinkService::openExternalUrl(const QString& command, const QJsonObject& args, const bridge::Reply& reply)
{
    bridge::ArgumentReader read(command, args);
    const QString url = read.string(QStringLiteral("url"));
    if (!read.ok())
        return reply.reject(read.error());
    const auto parsed = parseAbsoluteUrl(url);
    if (!parsed)
        return reply.reject(shellText(ShellText::InvalidLink));
    if (!isWebScheme(*parsed))
        return reply.reject(shellText(ShellText::LinkNotWeb));

    runBlocking(
        m_blockingPool, this,
        [launcher = &m_launcher, target = serializeUrl(*parsed)] { return launcher->open(target); },
        [reply](std::optional<bool> started) {
            // A missing result and a false result are told apart: no value gives the LinkNotOpened
            // text, false gives BrowserNotStarted.
            if (!started)
                return reply.reject(shellText(ShellText::LinkNotOpened));
            if (!*started)
                return reply.reject(shellText(ShellText::BrowserNotStarted));
            reply.resolve();
        });
}

}  // namespace korvath::links
