#pragma once

#include "assets/AssetCatalog.h"
#include "config/BuildConfig.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvath {

// Everything read once at start: the build configuration, the chosen content policy and the
// embedded web client. Immutable afterwards.
struct AppContext {
    BuildConfig config;
    QString contentPolicy;
    std::shared_ptr<const assets::AssetCatalog> assets;
};

struct AppContextResult {
    std::optional<AppContext> context;
    QString error;  // set when context is empty
};

AppContextResult buildAppContext(const BuildConfig& config, std::span<const assets::EmbeddedAsset> table);

// Builds the context on a thread with an 8 MiB stack and waits for it. The generated tables
// are large; building them must not depend on the main thread's stack size. Aborts with a
// fatal error when that thread cannot be created.
AppContextResult buildAppContextOnLargeStack(const BuildConfig& config, std::span<const assets::EmbeddedAsset> table);

}  // namespace korvath
