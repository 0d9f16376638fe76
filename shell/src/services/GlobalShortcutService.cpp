#include "services/PendingServices.h"

#include "bridge/Bridge.h"

namespace korvath::services {

void registerGlobalShortcutService(bridge::Bridge& bridge)
{
    bridge::addUnavailableCommands(bridge, {QStringLiteral("global_shortcut:register"),
                                            QStringLiteral("global_shortcut:unregister"),
                                            QStringLiteral("global_shortcut:is_registered")});
}

} // namespace korvath::services
