/*
 * Pins the content security policy produced from a build configuration. configWith fills in a
 * policy kind and the four hosts. The production test compares the whole serialised policy, and
 * the development test compares the directive lists one by one. The last test swaps the hosts to
 * show they come from the configuration.
 */
#include "config/ContentSecurityPolicy.h"

#include <gtest/gtest.h>

using namespace korvath;

namespace {

BuildConfig configWith(PolicyKind kind)
{
    BuildConfig config;
    config.policy = kind;
    config.webHost = QStringLiteral("korvath.app");
    config.productDomain = QStringLiteral("korvath.app");
    config.gifApiHost = QStringLiteral("api.klipy.com");
    config.gifMediaHost = QStringLiteral("static.klipy.com");
    return config;
}

TEST(ContentSecurityPolicyTest, ProductionPolicyText)
{
    // The web host and the product domain are equal here, so img-src, media-src, font-src and
    // connect-src list the bare host and its wildcard subdomains. The media host is added to
    // img-src and media-src, and the API host only to connect-src.
    EXPECT_EQ(contentSecurityPolicy(configWith(PolicyKind::Production)).toStdString(),
              "default-src 'self' asset: data: blob:; "
              "base-uri 'self'; "
              "form-action 'self'; "
              "object-src 'none'; "
              "frame-ancestors 'none'; "
              "img-src 'self' asset: data: blob: https://korvath.app https://*.korvath.app https://static.klipy.com; "
              "media-src 'self' asset: data: blob: https://korvath.app https://*.korvath.app https://static.klipy.com; "
              "font-src 'self' data: https://korvath.app https://*.korvath.app; "
              "style-src 'self' 'unsafe-inline'; "
              "script-src 'self' 'wasm-unsafe-eval'; "
              "worker-src 'self' blob:; "
              "connect-src 'self' ipc: korvath-app://app https://korvath.app https://*.korvath.app "
              "wss://korvath.app wss://*.korvath.app https://api.klipy.com");
}

TEST(ContentSecurityPolicyTest, DevelopmentAddsLoopbackAndUnsafeEvalOnly)
{
    const auto production = contentSecurityPolicyDirectives(configWith(PolicyKind::Production));
    const auto development = contentSecurityPolicyDirectives(configWith(PolicyKind::Development));
    // Development may add sources to a directive but never adds or removes directives.
    ASSERT_EQ(production.size(), development.size());

    // Font, image and media directives gain HTTP and HTTPS loopback on any port. connect-src
    // additionally gains the ws and wss forms.
    const QStringList httpLoopback = {"http://localhost:*", "https://localhost:*", "http://127.0.0.1:*",
                                      "https://127.0.0.1:*"};
    const QStringList allLoopback = {"http://localhost:*", "https://localhost:*", "ws://localhost:*",
                                     "wss://localhost:*",  "http://127.0.0.1:*",  "https://127.0.0.1:*",
                                     "ws://127.0.0.1:*",   "wss://127.0.0.1:*"};
    for (qsizetype i = 0; i < production.size(); ++i) {
        const auto& [name, sources] = production[i];
        ASSERT_EQ(development[i].first, name) << "directive order differs at " << i;
        QStringList expected = sources;
        // Any directive not named here must be identical in both kinds.
        if (name == "img-src" || name == "media-src" || name == "font-src")
            expected << httpLoopback;
        else if (name == "script-src")
            expected << "'unsafe-eval'";
        else if (name == "connect-src")
            expected << allLoopback;
        EXPECT_EQ(development[i].second, expected) << name.toStdString();
    }
}

TEST(ContentSecurityPolicyTest, HostsComeFromTheConfiguration)
{
    BuildConfig config = configWith(PolicyKind::Production);
    // webHost yields the exact https origin and productDomain yields the wildcard, so using
    // distinct values shows which field feeds which source.
    config.webHost = QStringLiteral("chat.example.org");
    config.productDomain = QStringLiteral("example.org");
    config.gifMediaHost = QStringLiteral("media.gifs.test");
    const QString policy = contentSecurityPolicy(config);
    EXPECT_TRUE(policy.contains("img-src 'self' asset: data: blob: https://chat.example.org https://*.example.org "
                                "https://media.gifs.test;"));
    // No default host remains once these hosts are replaced.
    EXPECT_FALSE(policy.contains("korvath.app"));
}

}  // namespace
