#pragma once

namespace korvath::bridge { class Bridge; }

// Services whose platform side arrives in later work. Each registers its granted operations so
// that calls reject with "not available in this build: <name>" rather than pretending success.
namespace korvath::services {

void registerGlobalShortcutService(bridge::Bridge& bridge);
void registerAutostartService(bridge::Bridge& bridge);
void registerUpdaterService(bridge::Bridge& bridge);

} // namespace korvath::services
