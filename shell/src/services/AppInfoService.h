#pragma once

namespace korvath::bridge { class Bridge; }

namespace korvath::services {

// app:* queries (identity) and event:emit / event:emit_to (page-to-page events through the shell).
void registerAppInfoService(bridge::Bridge& bridge);

} // namespace korvath::services
