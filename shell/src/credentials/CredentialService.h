#pragma once

#include "bridge/BridgeService.h"

namespace korvath::credentials {

// credential_get / credential_set / credential_delete over the Secret Service (QtKeychain),
// answered asynchronously by request id.
class CredentialService final : public bridge::BridgeService {
public:
    void registerWith(bridge::Bridge& bridge) override;
};

}  // namespace korvath::credentials
