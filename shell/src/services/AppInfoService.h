#pragma once

#include "bridge/BridgeService.h"

namespace korvath::services {

// app:* queries (identity) and event:emit / event:emit_to (page-to-page events through the shell).
class AppInfoService final : public bridge::BridgeService {
public:
    void registerWith(bridge::Bridge& bridge) override;
};

}  // namespace korvath::services
