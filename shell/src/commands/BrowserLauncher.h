#pragma once

#include <QString>

#include <optional>

namespace korvath::commands {

// The desktop's opener for web links.
inline constexpr char kDefaultBrowserLauncher[] = "xdg-open";

// Starts `launcher` with the URL as its only argument, detached and without a shell; its exit
// status is not examined. Returns "Varsayılan tarayıcı başlatılamadı." when it cannot start.
std::optional<QString> openUrlInDefaultBrowser(const QString& launcher, const QString& url);

} // namespace korvath::commands
