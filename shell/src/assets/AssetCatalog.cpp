/*
 * Indexes the embedded asset table by path and serves lookups for the app scheme. It offers exact
 * find, resolve with page-style fallbacks that end at /index.html, a content type taken from the
 * file extension, and Brotli decompression of one asset. The catalog stores pointers into the
 * table, so the table must outlive it. Rows whose path is null or lacks a leading slash are never
 * indexed, so no lookup can return them.
 */
#include "assets/AssetCatalog.h"

#include <brotli/decode.h>

namespace korvath::assets {

AssetCatalog::AssetCatalog(std::span<const EmbeddedAsset> table)
{
    m_byPath.reserve(qsizetype(table.size()));
    // On duplicate paths QHash::insert replaces the value, so the later row wins.
    for (const auto& asset : table)
        if (asset.path && asset.path[0] == '/')
            m_byPath.insert(QString::fromUtf8(asset.path), &asset);
}

const EmbeddedAsset* AssetCatalog::find(const QString& exactPath) const
{
    return m_byPath.value(exactPath, nullptr);
}

const EmbeddedAsset* AssetCatalog::resolve(const QString& requestPath) const
{
    // An empty request becomes the root, giving the candidates "/", ".html" and "/index.html".
    QString path = requestPath.isEmpty() ? QStringLiteral("/") : requestPath;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    const QString base = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
    // Example: "/chat/" tries "/chat/", "/chat.html" and "/chat/index.html"; "chat" is first
    // prefixed to "/chat". If nothing matches, the client's /index.html is returned, so an unknown
    // route still loads the app.
    for (const auto& candidate : {path, base + QStringLiteral(".html"), base + QStringLiteral("/index.html")})
        if (const auto* asset = find(candidate))
            return asset;
    return find(QStringLiteral("/index.html"));
}

QByteArray contentTypeFor(const QString& path)
{
    static const QHash<QString, QByteArray> byExtension = {
        {QStringLiteral("html"), "text/html"},        {QStringLiteral("htm"), "text/html"},
        {QStringLiteral("js"), "text/javascript"},    {QStringLiteral("mjs"), "text/javascript"},
        {QStringLiteral("css"), "text/css"},          {QStringLiteral("json"), "application/json"},
        {QStringLiteral("map"), "application/json"},  {QStringLiteral("webmanifest"), "application/manifest+json"},
        {QStringLiteral("wasm"), "application/wasm"}, {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("png"), "image/png"},         {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},       {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("webp"), "image/webp"},       {QStringLiteral("ico"), "image/x-icon"},
        {QStringLiteral("woff"), "font/woff"},        {QStringLiteral("woff2"), "font/woff2"},
        {QStringLiteral("ttf"), "font/ttf"},          {QStringLiteral("otf"), "font/otf"},
        {QStringLiteral("wav"), "audio/wav"},         {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("ogg"), "audio/ogg"},         {QStringLiteral("webm"), "video/webm"},
        {QStringLiteral("txt"), "text/plain"},
    };
    // Only the last path segment is examined, so a dot in a directory name does not count:
    // "/v1.2/readme" gets application/octet-stream. The extension match ignores case, so "IMG.PNG"
    // gets image/png.
    const auto name = path.section(QLatin1Char('/'), -1);
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return "application/octet-stream";
    return byExtension.value(name.mid(dot + 1).toLower(), "application/octet-stream");
}

std::optional<QByteArray> decompress(const EmbeddedAsset& asset)
{
    QByteArray out(qsizetype(asset.originalSize), Qt::Uninitialized);
    size_t decodedSize = asset.originalSize;
    // An empty asset needs no decoder call and always succeeds.
    if (asset.originalSize == 0)
        return QByteArray();
    const auto result =
        BrotliDecoderDecompress(asset.compressedSize, asset.data, &decodedSize, reinterpret_cast<uint8_t*>(out.data()));
    // A decoded size different from the recorded original counts as failure, which catches
    // truncated or mismatched data.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.originalSize)
        return std::nullopt;
    return out;
}

}  // namespace korvath::assets
