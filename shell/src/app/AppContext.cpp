/*
 * Validates the build configuration and the embedded web client once at start, and packs them with
 * the content policy derived from the configuration into an AppContext, or returns an error text.
 * buildAppContext requires all four host entries to be set and /index.html to exist and
 * decompress; the decompressed bytes only prove this and are then discarded.
 * buildAppContextOnLargeStack runs the same function on its own thread and blocks until it ends.
 */
#include "app/AppContext.h"

#include "config/ContentSecurityPolicy.h"

#include <QThread>

namespace korvath {

AppContextResult buildAppContext(const BuildConfig& config, std::span<const assets::EmbeddedAsset> table)
{
    for (const auto* value : {&config.webHost, &config.productDomain, &config.gifApiHost, &config.gifMediaHost})
        if (value->isEmpty())
            return {std::nullopt, QStringLiteral("the build configuration lacks a host entry")};

    // The catalog keeps pointers into `table`, so the table must outlive the returned context.
    auto catalog = std::make_shared<assets::AssetCatalog>(table);
    const auto* entry = catalog->find(QStringLiteral("/index.html"));
    if (!entry)
        return {std::nullopt, QStringLiteral("the embedded web client has no /index.html")};
    if (!assets::decompress(*entry))
        return {std::nullopt, QStringLiteral("the embedded /index.html cannot be decompressed")};

    return {AppContext{config, contentSecurityPolicy(config), std::move(catalog)}, QString()};
}

AppContextResult buildAppContextOnLargeStack(const BuildConfig& config, std::span<const assets::EmbeddedAsset> table)
{
    AppContextResult result;
    bool ran = false;
    // Capturing by reference is sound only because wait() below blocks until the lambda has
    // finished.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ran = true;
        result = buildAppContext(config, table);
    }));
    thread->setStackSize(8u * 1024u * 1024u);
    thread->start();
    thread->wait();
    // `ran` stays false only when the thread never executed the lambda, which is how a failed
    // thread start is detected.
    if (!ran)
        qFatal("unable to create thread with 8MiB stack");
    return result;
}

}  // namespace korvath
