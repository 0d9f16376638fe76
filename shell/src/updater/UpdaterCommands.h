#pragma once

#include "updater/ReleaseInstaller.h"
#include "updater/Updater.h"

#include <functional>

namespace korvath {
struct BuildConfig;
}
namespace korvath::bridge {
class Bridge;
}

namespace korvath::updater {

inline constexpr char kProgressEvent[] = "korvath://updater-progress";

// What the two commands work with; tests point it at their own server and directories.
struct UpdaterEnvironment {
    UpdaterSettings settings;
    InstallLocation location;
    QStringList elevationCommand{QStringLiteral("pkexec")};
    // Ends this process and starts the freshly installed one.
    std::function<void(const InstallLocation&)> restart;
};

// The updater settings of this build (endpoint and key from the profile, version from the build).
UpdaterSettings updaterSettingsFrom(const BuildConfig& config);

// Registers `check_for_app_update` and `install_app_update`.
void registerUpdaterCommands(bridge::Bridge& bridge, UpdaterEnvironment environment);

} // namespace korvath::updater
