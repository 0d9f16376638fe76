#include "services/PendingServices.h"

#include "bridge/Bridge.h"

namespace korvath::services {

void registerAutostartService(bridge::Bridge& bridge)
{
    bridge::addUnavailableCommands(bridge, {QStringLiteral("autostart:is_enabled"), QStringLiteral("autostart:enable"),
                                            QStringLiteral("autostart:disable")});
}

} // namespace korvath::services
