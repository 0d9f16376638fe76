/*
 * Tests the bridge between page and shell. accessFor sorts command names into allowed, not granted
 * and unknown. Bridge::invoke checks the caller and the grant before it dispatches to handlers
 * added with addCommand, and Reply answers once through the replied signal. ArgumentReader yields
 * typed values or a single error message. The Bridge takes a predicate that tells whether the
 * current caller is the app origin, and BridgeTest switches callerIsApp to give a refusing caller.
 */
#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "bridge/CommandGrants.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvath::bridge;

namespace {

TEST(CommandGrantsTest, ClassifiesCommands)
{
    // Names are matched exactly, so a change of case, a bare "window:" prefix or an empty string
    // is Unknown. Several window, updater, deep_link and webview operations are recognised but
    // NotGranted.
    const std::vector<std::pair<const char*, CommandAccess>> cases = {
        {"sync_tray_menu_state", CommandAccess::Allowed},
        {"open_external_url", CommandAccess::Allowed},
        {"install_app_update", CommandAccess::Allowed},
        {"credential_get", CommandAccess::Allowed},
        {"window:toggle_maximize", CommandAccess::Allowed},
        {"window:start_dragging", CommandAccess::Allowed},
        {"window:request_user_attention", CommandAccess::Allowed},
        {"deep_link:get_current", CommandAccess::Allowed},
        {"global_shortcut:register", CommandAccess::Allowed},
        {"autostart:enable", CommandAccess::Allowed},
        {"notification:notify", CommandAccess::Allowed},
        {"window:set_size", CommandAccess::NotGranted},
        {"window:set_position", CommandAccess::NotGranted},
        {"window:create", CommandAccess::NotGranted},
        {"window:destroy", CommandAccess::NotGranted},
        {"window:set_decorations", CommandAccess::NotGranted},
        {"window:set_always_on_top", CommandAccess::NotGranted},
        {"window:hide", CommandAccess::NotGranted},
        {"global_shortcut:unregister_all", CommandAccess::NotGranted},
        {"updater:check", CommandAccess::NotGranted},
        {"updater:download_and_install", CommandAccess::NotGranted},
        {"deep_link:register", CommandAccess::NotGranted},
        {"webview:create_webview", CommandAccess::NotGranted},
        {"no_such_command", CommandAccess::Unknown},
        {"Sync_Tray_Menu_State", CommandAccess::Unknown},
        {"window:", CommandAccess::Unknown},
        {"", CommandAccess::Unknown},
    };
    for (const auto& [name, access] : cases)
        EXPECT_EQ(accessFor(QString::fromLatin1(name)), access) << name;
}

// Records what the bridge answered.
struct Answer {
    // Stays -1 until the first reply; count tallies every reply, which is how a second answer
    // would be caught.
    int requestId = -1;
    bool ok = false;
    QVariant value;
    int count = 0;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each replied emission overwrites the stored id, flag and value, so each check reads the
        // latest answer.
        QObject::connect(&bridge, &Bridge::replied, [this](int id, bool ok, const QVariant& value) {
            answer.requestId = id;
            answer.ok = ok;
            answer.value = value;
            ++answer.count;
        });
    }
    bool callerIsApp = true;
    // callerIsApp is declared first, so it exists when the predicate is built. The predicate is
    // read at invoke time, so a change to callerIsApp affects the next call.
    Bridge bridge{[this] { return callerIsApp; }};
    Answer answer;
};

TEST_F(BridgeTest, RejectsUnknownNotGrantedAndUnbuiltCommands)
{
    // The three kinds of rejection come apart here: an unknown name, a recognised but not granted
    // one, and an allowed name such as open_external_url that has no handler.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no_such_command", "unknown command: no_such_command"},
        {"window:set_size", "command not allowed: window:set_size"},
        {"updater:check", "command not allowed: updater:check"},
        {"open_external_url", "not available in this build: open_external_url"},
    };
    int id = 0;
    for (const auto& [name, message] : cases) {
        bridge.invoke(++id, QString::fromLatin1(name), QJsonObject());
        EXPECT_EQ(answer.requestId, id);
        EXPECT_FALSE(answer.ok) << name;
        EXPECT_EQ(answer.value.toString().toStdString(), message);
    }
}

TEST_F(BridgeTest, RefusesCallsFromOutsideTheAppOriginBeforeDispatch)
{
    bool ran = false;
    bridge.addCommand("app:name", [&](const QString&, const QJsonObject&, const Reply& reply) {
        ran = true;
        reply.resolve("Korvath");
    });
    // When the caller check fails, the reply is "command not allowed" and the handler never runs,
    // even though app:name has one.
    callerIsApp = false;
    bridge.invoke(7, "app:name", QJsonObject());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString().toStdString(), "command not allowed: app:name");
}

TEST_F(BridgeTest, DispatchesWithArgumentsAndAnswersOnce)
{
    QJsonObject received;
    std::optional<Reply> kept;
    bridge.addCommand("credential_get", [&](const QString&, const QJsonObject& args, const Reply& reply) {
        received = args;
        kept = reply;  // answered later, as asynchronous handlers do
    });
    bridge.invoke(42, "credential_get", QJsonObject{{"key", "accessToken"}});
    // While the copied Reply is unanswered, no reply is emitted.
    EXPECT_EQ(answer.count, 0);
    EXPECT_EQ(received.value("key").toString(), "accessToken");

    kept->resolve(QString("token"));
    // Only the first answer counts, so the later reject is dropped: count stays one and the value
    // stays "token".
    kept->reject("late failure");
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.requestId, 42);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.value.toString(), "token");
}

TEST_F(BridgeTest, ArgumentsMustBeAnObjectOrAbsent)
{
    int calls = 0;
    bridge.addCommand("app:name", [&](const QString&, const QJsonObject& args, const Reply& reply) {
        ++calls;
        EXPECT_TRUE(args.isEmpty());
        reply.resolve();
    });
    // A JSON null argument reaches the handler as an empty object, and resolve() with no value
    // answers JSON null. An array is refused before the handler runs, so calls ends at one.
    bridge.invoke(1, "app:name", QJsonValue());
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.value.metaType().id(), QMetaType::Nullptr);  // resolves JSON null
    bridge.invoke(2, "app:name", QJsonArray{1, 2});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString().toStdString(), "invalid arguments for command 'app:name': expected an object");
    EXPECT_EQ(calls, 1);
}

TEST_F(BridgeTest, RefusesHandlersForNamesOutsideTheGrant)
{
    const auto handler = [](const QString&, const QJsonObject&, const Reply& reply) { reply.resolve(); };
    // addCommand returns false for names that are not granted or are unknown, so no handler can be
    // attached to them.
    EXPECT_FALSE(bridge.addCommand("window:set_size", handler));
    EXPECT_FALSE(bridge.addCommand("made_up", handler));
    EXPECT_TRUE(bridge.addCommand("window:minimize", handler));
}

TEST_F(BridgeTest, UnavailableServiceOperationsRejectWithTheirName)
{
    // Each listed name is given a handler that rejects with "not available in this build:" and the
    // name.
    addUnavailableCommands(bridge, {"autostart:enable"});
    bridge.invoke(3, "autostart:enable", QJsonObject());
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value.toString().toStdString(), "not available in this build: autostart:enable");
}

TEST(ArgumentReaderTest, NamesTheArgumentAndTheCommand)
{
    const QJsonObject args{{"isAuthenticated", "yes"},
                           {"presencePreference", "dnd"},
                           {"count", 3},
                           {"fields", QJsonObject{{"a", "b"}}},
                           {"nothing", QJsonValue::Null}};
    {
        ArgumentReader read("sync_tray_menu_state", args);
        read.boolean("isAuthenticated");
        read.string("missing");  // only the first failure is reported
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error().toStdString(),
                  "invalid argument 'isAuthenticated' for command 'sync_tray_menu_state': expected a boolean");
    }
    // A value of the wrong type and a missing key get the same "expected a string" wording;
    // optionalString accepts null but not a number.
    const std::vector<std::pair<std::function<void(ArgumentReader&)>, std::string>> cases = {
        {[](ArgumentReader& r) { r.string("count"); }, "invalid argument 'count' for command 'cmd': expected a string"},
        {[](ArgumentReader& r) { r.string("absent"); },
         "invalid argument 'absent' for command 'cmd': expected a string"},
        {[](ArgumentReader& r) { r.number("presencePreference"); },
         "invalid argument 'presencePreference' for command 'cmd': expected a number"},
        {[](ArgumentReader& r) { r.object("count"); },
         "invalid argument 'count' for command 'cmd': expected an object"},
        {[](ArgumentReader& r) { r.optionalString("count"); },
         "invalid argument 'count' for command 'cmd': expected a string or null"},
    };
    for (const auto& [readArg, message] : cases) {
        ArgumentReader read("cmd", args);
        readArg(read);
        EXPECT_EQ(read.error().toStdString(), message);
    }
    ArgumentReader good("cmd", args);
    EXPECT_EQ(good.string("presencePreference"), "dnd");
    EXPECT_EQ(good.number("count"), 3.0);
    EXPECT_EQ(good.object("fields").value("a").toString(), "b");
    // Reading null through optionalString gives a null QString and leaves the reader ok.
    EXPECT_TRUE(good.optionalString("nothing").isNull());
    EXPECT_TRUE(good.ok());
}

}  // namespace
