#include "services/PendingServices.h"

#include "bridge/Bridge.h"

namespace korvath::services {

// The updater's own operations are not granted to the page; its shell commands are.
void registerUpdaterService(bridge::Bridge& bridge)
{
    bridge::addUnavailableCommands(bridge, {QStringLiteral("check_for_app_update"),
                                            QStringLiteral("install_app_update")});
}

} // namespace korvath::services
