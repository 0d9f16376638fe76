#pragma once

#include <QString>
#include <optional>

class QWebEngineScript;

namespace korvath::bridge {

// Name under which the bridge object is registered on the web channel.
inline constexpr char kChannelObjectName[] = "korvath";

// The script injected at document creation into the main world of the top frame: the web
// channel's client (from Qt's resources; loading it by URL would be blocked by the policy)
// followed by our bootstrap. nullopt when either source is missing from the binary.
std::optional<QWebEngineScript> bridgeScript();

}  // namespace korvath::bridge
