/*
 * Registers every granted command that starts with "notification:" as unavailable, so the page's
 * notification calls reject.
 */
#include "services/PendingServices.h"

#include "bridge/Bridge.h"
#include "bridge/CommandGrants.h"

namespace korvath::services {

void registerNotificationService(bridge::Bridge& bridge)
{
    QStringList names;
    for (const auto& name : bridge::allowedCommands())
        if (name.startsWith(QLatin1String("notification:")))
            names << name;
    bridge::addUnavailableCommands(bridge, names);
}

} // namespace korvath::services
