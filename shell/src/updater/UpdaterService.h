#pragma once

#include "bridge/BridgeService.h"
#include "updater/ReleaseInstaller.h"
#include "updater/Updater.h"

#include <functional>
#include <memory>

namespace korvath {
struct BuildConfig;
}
namespace korvath::platform {
class PrivilegedRunner;
}

namespace korvath::updater {

inline constexpr char kProgressEvent[] = "korvath://updater-progress";

// What the two commands work with; tests point it at their own server and directories.
struct UpdaterEnvironment {
    UpdaterSettings settings;
    InstallLocation location;
    // Moves a release into a location the user may not write to.
    std::shared_ptr<platform::PrivilegedRunner> privileged;
    // Ends this process and starts the freshly installed one.
    std::function<void(const InstallLocation&)> restart;
    // Where a verified download waits until it is installed, so that a failed installation does
    // not download the same release again at the next start. Empty: nothing is kept.
    QString downloadCache;
};

// The updater settings of this build (endpoint and key from the profile, version from the build).
UpdaterSettings updaterSettingsFrom(const BuildConfig& config);

// `check_for_app_update` and `install_app_update`, and the kProgressEvent event of an install.
class UpdaterService final : public bridge::BridgeService {
public:
    explicit UpdaterService(UpdaterEnvironment environment);

    void registerWith(bridge::Bridge& bridge) override;

private:
    // Shared by both handlers and every run; lives as long as the bridge holds the handlers.
    std::shared_ptr<const UpdaterEnvironment> m_environment;
};

}  // namespace korvath::updater
