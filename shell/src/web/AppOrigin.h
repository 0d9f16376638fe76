#pragma once

#include <QUrl>

namespace korvath {

// The web client is served from this custom scheme; its origin is the only one trusted with
// the bridge, capture devices and main-frame navigation.
inline constexpr char kAppScheme[] = "korvath-app";
inline constexpr char kAppHost[] = "app";
inline constexpr char kAppOrigin[] = "korvath-app://app";
inline constexpr char kEntryUrl[] = "korvath-app://app/index.html";

// Scheme and host compared; path, query and a trailing slash do not matter.
bool isAppOrigin(const QUrl& url);

}  // namespace korvath
