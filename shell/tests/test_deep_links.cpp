/*
 * Tests deep-link handling. deepLinkUrls picks korvath-scheme URLs out of a command line.
 * DeepLinkService keeps the latest batch as its current list and announces new batches through
 * newUrls. registerWith offers the current list through the bridge and passes each new batch on as
 * a deep_link:new_url event.
 */
#include "bridge/Bridge.h"
#include "services/DeepLinkService.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvath::services;

namespace {

TEST(DeepLinkUrls, KeepsOnlyKorvathUrls)
{
    const QStringList args = {"/usr/bin/korvath",      "--hidden",
                              "korvath://invite/abc",  "https://korvath.app/x",
                              "KORVATH://auth?code=1", "korvathx://invite/abc",
                              "mailto:a@b.c",          "korvath",
                              "xkorvath://a",          "Korvath:invite/def"};
    EXPECT_EQ(deepLinkUrls(args), (QStringList{"korvath://invite/abc", "KORVATH://auth?code=1", "Korvath:invite/def"}));
    EXPECT_TRUE(deepLinkUrls({}).isEmpty());
}

TEST(DeepLinkServiceTest, LatestRequestBecomesCurrentAndIsAnnounced)
{
    DeepLinkService service;
    // Startup arguments set the current list before any open request arrives.
    service.setStartupArguments({"/usr/bin/korvath", "korvath://invite/first"});
    EXPECT_EQ(service.current(), QStringList{"korvath://invite/first"});

    QList<QStringList> announced;
    QObject::connect(&service, &DeepLinkService::newUrls, [&](const QStringList& urls) { announced << urls; });

    EXPECT_FALSE(service.handleOpenRequest({"/usr/bin/korvath"}));  // no URL: the caller shows the window
    EXPECT_FALSE(service.handleOpenRequest({"/usr/bin/korvath", "https://example.com"}));
    // Neither request changed the current list or emitted newUrls.
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_EQ(service.current(), QStringList{"korvath://invite/first"});

    // A request with links replaces the current list with the whole batch and emits that batch
    // once.
    EXPECT_TRUE(service.handleOpenRequest({"/usr/bin/korvath", "korvath://invite/abc", "korvath://auth?code=9"}));
    EXPECT_EQ(announced, (QList<QStringList>{{"korvath://invite/abc", "korvath://auth?code=9"}}));
    EXPECT_EQ(service.current(), (QStringList{"korvath://invite/abc", "korvath://auth?code=9"}));
}

TEST(DeepLinkServiceTest, BridgeReturnsCurrentOrNullAndForwardsTheEvent)
{
    DeepLinkService service;
    korvath::bridge::Bridge bridge([] { return true; });
    service.registerWith(bridge);
    QVariant lastReply;
    QList<std::pair<QString, QVariant>> events;
    QObject::connect(&bridge, &korvath::bridge::Bridge::replied,
                     [&](int, bool, const QVariant& value) { lastReply = value; });
    QObject::connect(&bridge, &korvath::bridge::Bridge::eventEmitted,
                     [&](const QString& name, const QVariant& payload) {
                         events.append({name, payload});
                     });

    bridge.invoke(1, "deep_link:get_current", QJsonObject());
    // Before any link arrives, get_current resolves JSON null rather than an empty list.
    EXPECT_EQ(lastReply.metaType().id(), QMetaType::Nullptr);

    // The list holds only the URL, which is still taken, since every argument is filtered and none
    // is skipped as a program path.
    service.handleOpenRequest({"korvath://invite/abc"});
    bridge.invoke(2, "deep_link:get_current", QJsonObject());
    EXPECT_EQ(lastReply.toStringList(), QStringList{"korvath://invite/abc"});
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, "deep_link:new_url");
    EXPECT_EQ(events[0].second.toStringList(), QStringList{"korvath://invite/abc"});
}

}  // namespace
