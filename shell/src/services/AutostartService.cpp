/*
 * Exposes an Autostart backend to the page. is_enabled resolves with its boolean. enable and
 * disable share one handler factory that rejects with the backend's error text or resolves empty.
 * The referenced Autostart must outlive the registered commands.
 */
#include "services/AutostartService.h"

#include "bridge/Bridge.h"
#include "platform/Autostart.h"

namespace korvath::services {

AutostartService::AutostartService(platform::Autostart& autostart)
    : m_autostart(autostart)
{
}

void AutostartService::registerWith(bridge::Bridge& bridge)
{
    using bridge::Reply;
    bridge.addCommand(
        QStringLiteral("autostart:is_enabled"),
        [this](const QString&, const QJsonObject&, const Reply& reply) { reply.resolve(m_autostart.isEnabled()); });
    // change turns a member-function pointer into a command handler, so enable and disable follow
    // the same error path.
    const auto change = [this](std::optional<QString> (platform::Autostart::*operation)()) {
        return [this, operation](const QString&, const QJsonObject&, const Reply& reply) {
            if (const auto error = (m_autostart.*operation)())
                return reply.reject(*error);
            reply.resolve();
        };
    };
    bridge.addCommand(QStringLiteral("autostart:enable"), change(&platform::Autostart::enable));
    bridge.addCommand(QStringLiteral("autostart:disable"), change(&platform::Autostart::disable));
}

}  // namespace korvath::services
