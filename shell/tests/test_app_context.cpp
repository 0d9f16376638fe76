/*
 * Checks that buildAppContext and buildAppContextOnLargeStack turn a BuildConfig plus an embedded
 * asset table into either a context or an error message. productionConfig fills every host field
 * of a Production build, and each test then takes away one piece.
 */
#include "AssetFixture.h"
#include "app/AppContext.h"

#include <gtest/gtest.h>

using namespace korvath;

namespace {

BuildConfig productionConfig()
{
    BuildConfig config;
    config.policy = PolicyKind::Production;
    config.webHost = "korvath.app";
    config.productDomain = "korvath.app";
    config.gifApiHost = "api.klipy.com";
    config.gifMediaHost = "static.klipy.com";
    return config;
}

TEST(AppContextTest, BuildsOnTheLargeStackThread)
{
    AssetTableBuilder assets;
    assets.add("/index.html", "<html></html>").add("/app.js", "1");
    const auto result = buildAppContextOnLargeStack(productionConfig(), assets.table());
    // ASSERT rather than EXPECT, so the dereferences below never run on an empty context; on
    // failure the error text is printed.
    ASSERT_TRUE(result.context.has_value()) << result.error.toStdString();
    EXPECT_EQ(result.context->assets->size(), 2);
    EXPECT_TRUE(result.context->contentPolicy.startsWith("default-src 'self' asset: data: blob:;"));
}

TEST(AppContextTest, FailsWithoutAnEntryPageOrHosts)
{
    AssetTableBuilder noEntry;
    noEntry.add("/app.js", "1");
    EXPECT_EQ(buildAppContext(productionConfig(), noEntry.table()).error.toStdString(),
              "the embedded web client has no /index.html");

    AssetTableBuilder assets;
    assets.add("/index.html", "<html></html>");
    BuildConfig config = productionConfig();
    // Dropping only the GIF media host is enough to make the build fail, even with an entry page
    // present.
    config.gifMediaHost.clear();
    EXPECT_FALSE(buildAppContext(config, assets.table()).context.has_value());
}

}  // namespace
