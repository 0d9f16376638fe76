#pragma once

#include <cstddef>
#include <span>

namespace korvath::assets {

// One file of the web build, brotli-compressed. The table is generated at build time.
struct EmbeddedAsset {
    const char* path;           // request path, e.g. "/assets/index-1a2b3c4d.js"
    const unsigned char* data;  // compressed bytes
    std::size_t compressedSize;
    std::size_t originalSize;
};

// Defined by the generated source of the executable (one per executable).
std::span<const EmbeddedAsset> embeddedAssets();

}  // namespace korvath::assets
