#pragma once

#include "config/BuildConfig.h"

#include <span>

namespace korvath {

namespace assets {
struct EmbeddedAsset;
}

// The whole shell: returns only after the event loop has ended (or when this launch handed its
// arguments to the running instance). The executable passes its build profile and assets.
int run(int argc, char** argv, const BuildConfig& config, std::span<const assets::EmbeddedAsset> assets);

}  // namespace korvath
