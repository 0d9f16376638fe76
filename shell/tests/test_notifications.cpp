/*
 * Tests the notification bridge commands, the one-time close-to-tray notice and body escaping
 * against a fake notifier. The fake records every notification passed to show and answers
 * synchronously, either with an increasing id starting at 41 or with a configured error. It
 * exposes the actionInvoked and closed signals so tests can play the server's side. The service
 * fixture registers with a bridge and captures its last reply and every emitted event, so each
 * call reads its answer right after invoke returns. The close-to-tray tests keep their state in a
 * settings file under a temporary directory and reset the process-wide shell language afterwards.
 */
#include "app/ShellTexts.h"
#include "bridge/Bridge.h"
#include "notifications/CloseToTrayNotice.h"
#include "notifications/NotificationContent.h"
#include "notifications/NotificationService.h"
#include "platform/Notifier.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvath;
using namespace korvath::notifications;
using platform::NativeNotification;

namespace {

// Records what would reach the notification server; answers each show with the next id.
class FakeNotifier final : public platform::Notifier {
public:
    bool isAvailable() const override { return available; }
    // Calls done before returning. On success it hands out nextId and then increments it, so
    // consecutive successful shows get 41, 42 and so on. A failure reports id 0 and leaves the
    // counter untouched.
    void show(const NativeNotification& notification, ShowCallback done) override
    {
        shown << notification;
        if (failWith.isEmpty())
            done(true, nextId++, {});
        else
            done(false, 0, failWith);
    }
    void close(uint id) override { closedIds << id; }

    bool available = true;
    QString failWith;
    uint nextId = 41;
    QList<NativeNotification> shown;
    QList<uint> closedIds;
};

struct Answer {
    bool ok = false;
    QVariant value;
};

class NotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.registerWith(bridge);
        // Only the most recent reply is kept. call() relies on the reply arriving during invoke,
        // which holds here because the fake notifier answers synchronously.
        QObject::connect(&bridge, &bridge::Bridge::replied, [this](int, bool ok, const QVariant& value) {
            answer = {ok, value};
        });
        QObject::connect(&bridge, &bridge::Bridge::eventEmitted, [this](const QString& name, const QVariant& payload) {
            events << std::make_pair(name, payload.toMap());
        });
    }

    // Every call uses request id 1, since each reply is read back at once rather than matched by
    // id. If no reply arrives, the previous answer is returned.
    Answer call(const char* command, const QJsonObject& args = {})
    {
        bridge.invoke(1, QString::fromLatin1(command), args);
        return answer;
    }

    void registerOpenAction()
    {
        // Registers one action type holding a single action; tests then refer to that type by its
        // id in actionTypeId.
        const QJsonObject action{{"id", "open-notification"}, {"title", "Aç"}};
        const QJsonObject type{{"id", "korvath-notification-actions"}, {"actions", QJsonArray{action}}};
        ASSERT_TRUE(call("notification:register_action_types", {{"types", QJsonArray{type}}}).ok);
    }

    FakeNotifier notifier;
    NotificationService service{notifier};
    bridge::Bridge bridge{[] { return true; }};
    Answer answer;
    QList<std::pair<QString, QVariantMap>> events;
};

TEST_F(NotificationServiceTest, GrantsPermissionOnlyWithANotificationServer)
{
    // While the notifier is available, permission reads as granted. Switching availability off
    // flips the permission queries to denied and makes notify fail without anything reaching the
    // fake.
    EXPECT_EQ(call("notification:is_permission_granted").value, QVariant(true));
    EXPECT_EQ(call("notification:request_permission").value.toString(), "granted");
    notifier.available = false;
    EXPECT_EQ(call("notification:is_permission_granted").value, QVariant(false));
    EXPECT_EQ(call("notification:permission_state").value.toString(), "denied");
    EXPECT_FALSE(call("notification:notify", {{"title", "t"}}).ok);
    EXPECT_TRUE(notifier.shown.isEmpty());
}

TEST_F(NotificationServiceTest, ShowsWithTheOpenActionAsTheClickAndReportsTheClickOnce)
{
    registerOpenAction();
    const QJsonObject extra{{"kind", "notification"}, {"notificationId", "n1"}};
    const auto shown = call("notification:notify",
                            {{"title", "Deniz · Lounge"},
                             {"body", "#general: <b>hi</b>"},
                             {"actionTypeId", "korvath-notification-actions"},
                             {"autoCancel", true},
                             {"extra", extra}});
    ASSERT_TRUE(shown.ok) << shown.value.toString().toStdString();
    EXPECT_EQ(shown.value.toMap().value("id").toUInt(), 41u);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].title, "Deniz · Lounge");
    EXPECT_EQ(notifier.shown[0].body, "#general: <b>hi</b>");  // escaping is the server side's concern
    EXPECT_EQ(notifier.shown[0].icon, "korvath");
    // The actions list alternates key and label. The open action's title labels the default key,
    // which is a click on the notification itself, and is used again for the action's own id.
    EXPECT_EQ(notifier.shown[0].actions, (QStringList{"default", "Aç", "open-notification", "Aç"}));

    // Only id 41 belongs to this service, so id 7 is ignored. The first click on 41 emits one
    // event and, because autoCancel is set, closes and forgets the notification. The repeated
    // click then finds nothing and emits nothing.
    emit notifier.actionInvoked(7, "default");  // another application's notification
    emit notifier.actionInvoked(41, "default");
    emit notifier.actionInvoked(41, "default");  // already cancelled
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, "notification:action");
    EXPECT_EQ(events[0].second.value("id").toUInt(), 41u);
    EXPECT_EQ(events[0].second.value("actionId").toString(), "default");
    EXPECT_EQ(events[0].second.value("extra").toMap().value("notificationId").toString(), "n1");
    EXPECT_EQ(notifier.closedIds, QList<uint>{41});
    EXPECT_TRUE(service.activeIds().isEmpty());
}

TEST_F(NotificationServiceTest, KeepsANotificationWithoutAutoCancelUntilTheServerClosesIt)
{
    // With no action type, no actions are sent. With no autoCancel, each click emits its own event
    // and the notification stays open; it leaves the active list only when the server reports it
    // closed.
    ASSERT_TRUE(call("notification:notify", {{"title", "t"}}).ok);
    EXPECT_TRUE(notifier.shown[0].actions.isEmpty());
    emit notifier.actionInvoked(41, "default");
    emit notifier.actionInvoked(41, "default");
    EXPECT_EQ(events.size(), 2);
    EXPECT_TRUE(notifier.closedIds.isEmpty());
    emit notifier.closed(41);
    EXPECT_TRUE(service.activeIds().isEmpty());
}

TEST_F(NotificationServiceTest, RejectsBadArgumentsAndServerFailures)
{
    // Each case pairs arguments with the exact error text. The cases cover a missing title, an
    // icon given as a path rather than a name, a non-object extra, and an action type id that was
    // never registered.
    const std::vector<std::pair<QJsonObject, const char*>> cases = {
        {{}, "invalid argument 'title' for command 'notification:notify': expected a string"},
        {{{"title", "t"}, {"icon", "../../etc/passwd"}},
         "invalid argument 'icon' for command 'notification:notify': expected an icon name"},
        {{{"title", "t"}, {"extra", "x"}},
         "invalid argument 'extra' for command 'notification:notify': expected an object or null"},
        {{{"title", "t"}, {"actionTypeId", "never-registered"}}, "unknown action type: never-registered"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = call("notification:notify", args);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.value.toString().toStdString(), message);
    }
    // A type with an id but no actions list is refused.
    EXPECT_FALSE(call("notification:register_action_types", {{"types", QJsonArray{QJsonObject{{"id", "x"}}}}}).ok);

    // A failure from the notifier is returned as the answer's text unchanged, and no id is tracked
    // for it.
    notifier.failWith = "the notification could not be shown: no server";
    const auto failed = call("notification:notify", {{"title", "t"}});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.value.toString(), notifier.failWith);
    EXPECT_TRUE(service.activeIds().isEmpty());
}

TEST_F(NotificationServiceTest, CancelsOnlyItsOwnNotifications)
{
    ASSERT_TRUE(call("notification:notify", {{"title", "t"}}).ok);
    EXPECT_EQ(call("notification:get_active").value.toList().size(), 1);
    // Id 99 was never shown by this service, so only 41 is passed to close, and the call still
    // succeeds.
    EXPECT_TRUE(call("notification:cancel", {{"ids", QJsonArray{41, 99}}}).ok);
    EXPECT_EQ(notifier.closedIds, QList<uint>{41});
    EXPECT_TRUE(call("notification:get_active").value.toList().isEmpty());
    // A notification command the service does not provide answers with this text instead of being
    // silently accepted.
    EXPECT_EQ(call("notification:batch").value.toString(), "not available in this build: notification:batch");
}

class CloseToTrayNoticeTest : public ::testing::Test {
protected:
    // The shell language is process-wide, so each test restores the Turkish default that the other
    // tests assume.
    void TearDown() override { setShellLanguage(ShellLanguage::Turkish); }
    QTemporaryDir dir;
    // dir is declared first, so it already exists when this path is built inside it. The
    // subdirectory named in the path does not exist yet.
    QString settingsFile = dir.filePath("korvath/settings.ini");
    FakeNotifier notifier;
};

TEST_F(CloseToTrayNoticeTest, ToldOncePerInstallInTheAppsLanguage)
{
    setShellLanguage(ShellLanguage::English);
    {
        // The first instance shows the notice once despite two closes. A second instance over the
        // same settings file shows nothing, so the fact that the notice was seen is stored in the
        // file rather than in memory.
        CloseToTrayNotice notice(notifier, settingsFile);
        notice.windowClosedToTray();
        notice.windowClosedToTray();
    }
    CloseToTrayNotice afterRestart(notifier, settingsFile);
    afterRestart.windowClosedToTray();

    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].title, "Korvath is still running");
    // The body names the tray menu's quit entry in the chosen language.
    EXPECT_TRUE(notifier.shown[0].body.contains("“Quit Korvath”")) << notifier.shown[0].body.toStdString();
    EXPECT_EQ(notifier.shown[0].icon, "korvath");
}

TEST_F(CloseToTrayNoticeTest, TurkishByDefaultNamingTheTraysQuitEntry)
{
    CloseToTrayNotice notice(notifier, settingsFile);
    notice.windowClosedToTray();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].title, "Korvath çalışmaya devam ediyor");
    EXPECT_TRUE(notifier.shown[0].body.contains("“Uygulamayı kapat”")) << notifier.shown[0].body.toStdString();
}

TEST_F(CloseToTrayNoticeTest, NoticeTheUserNeverSawIsTriedAgain)
{
    CloseToTrayNotice notice(notifier, settingsFile);
    // An unavailable notifier shows nothing, and a failed show is attempted but not remembered, so
    // the notice is tried again. Only the successful second show counts as seen, and the last
    // close adds no further show.
    notifier.available = false;
    notice.windowClosedToTray();
    EXPECT_TRUE(notifier.shown.isEmpty());

    notifier.available = true;
    notifier.failWith = "no server";
    notice.windowClosedToTray();
    notifier.failWith.clear();
    notice.windowClosedToTray();
    notice.windowClosedToTray();
    EXPECT_EQ(notifier.shown.size(), 2);  // the failed one, then the one that reached the server
}

TEST(NotificationContentTest, EscapesBodiesForMarkupServers)
{
    // The characters <, > and & and the double quote become entities, while the other text, spaces
    // included, is left as it is.
    EXPECT_EQ(escapeBodyMarkup("a <b>&</b> \"c\""), "a &lt;b&gt;&amp;&lt;/b&gt; &quot;c&quot;");
}

}  // namespace
