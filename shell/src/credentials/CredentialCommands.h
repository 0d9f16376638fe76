#pragma once

namespace korvath::bridge { class Bridge; }

namespace korvath::credentials {

// credential_get / credential_set / credential_delete over the Secret Service (QtKeychain),
// answered asynchronously by request id.
void registerCredentialCommands(bridge::Bridge& bridge);

} // namespace korvath::credentials
