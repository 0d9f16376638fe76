#pragma once

#include "assets/EmbeddedAsset.h"

#include <brotli/encode.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

// Builds a small embedded-asset table the way the build tool does, for lookup and serving tests.
class AssetTableBuilder {
public:
    AssetTableBuilder& add(const std::string& path, const std::string& content)
    {
        size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 16;
        std::string packed(size, '\0');
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                              reinterpret_cast<const uint8_t*>(content.data()), &size,
                              reinterpret_cast<uint8_t*>(packed.data()));
        packed.resize(size);
        m_paths.push_back(path);
        m_blobs.push_back(std::move(packed));
        m_table.push_back({m_paths.back().c_str(), reinterpret_cast<const unsigned char*>(m_blobs.back().data()),
                           m_blobs.back().size(), content.size()});
        return *this;
    }
    std::span<const korvath::assets::EmbeddedAsset> table() const { return m_table; }

private:
    std::deque<std::string> m_paths;  // deque: element addresses stay put as it grows
    std::deque<std::string> m_blobs;
    std::vector<korvath::assets::EmbeddedAsset> m_table;
};
