#pragma once

#include "assets/EmbeddedAsset.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace korvath::assets {

// Looks request paths up in the embedded table with the web client's fallbacks.
class AssetCatalog final {
public:
    explicit AssetCatalog(std::span<const EmbeddedAsset> table);

    // path, path + ".html", path + "/index.html", then "/index.html". Null when even the entry
    // page is missing.
    const EmbeddedAsset* resolve(const QString& requestPath) const;
    const EmbeddedAsset* find(const QString& exactPath) const;
    qsizetype size() const { return m_byPath.size(); }

private:
    QHash<QString, const EmbeddedAsset*> m_byPath;
};

// Content type served for a file name (by extension, case-insensitive).
QByteArray contentTypeFor(const QString& path);

// Decompresses an asset; nullopt when the data is corrupt or not of the recorded size.
std::optional<QByteArray> decompress(const EmbeddedAsset& asset);

}  // namespace korvath::assets
