#pragma once

#include "bridge/BridgeService.h"

namespace korvath::platform {
class Autostart;
}

namespace korvath::services {

// Start at login for the page: autostart:is_enabled -> boolean, autostart:enable and
// autostart:disable -> null, a failure rejected with its reason.
class AutostartService final : public bridge::BridgeService {
public:
    explicit AutostartService(platform::Autostart& autostart);

    void registerWith(bridge::Bridge& bridge) override;

private:
    platform::Autostart& m_autostart;
};

}  // namespace korvath::services
