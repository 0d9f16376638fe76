/*
 * Covers global shortcuts in three layers: parsing Accelerator text into a canonical form,
 * GlobalShortcutService over a backend that records grabs in lists, and the X11 backend grabbing
 * keys on a private Xvfb server with key presses sent by xdotool. The service registers the
 * global_shortcut commands on the bridge and asks the backend to grab each canonical accelerator.
 * It turns the backend's press reports into bridge events that carry the registering channel, the
 * text as the page wrote it, a state and an id. A batch registers all or nothing.
 */
#include "BridgeCall.h"

#include "bridge/Bridge.h"
#include "platform/GlobalShortcutBackend.h"
#include "platform/X11GlobalShortcutBackend.h"
#include "services/Accelerator.h"
#include "services/GlobalShortcutService.h"

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace korvath;
using services::Accelerator;
using services::GlobalShortcutService;

namespace {

// ---- accelerator texts ------------------------------------------------------------------

TEST(AcceleratorTest, ParsesTheTextsThePageWrites)
{
    // Modifiers are matched without case, and CommandOrControl, CmdOrCtrl and ctrl all become
    // Control. The canonical text orders modifiers Control, Alt, Shift whatever the input order,
    // uppercases letter keys and drops spaces around parts.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Alt+Shift+V", "Alt+Shift+V"},
        {"CommandOrControl+Shift+K", "Control+Shift+K"},
        {"Shift+CmdOrCtrl+k", "Control+Shift+K"},
        {"ctrl+alt+delete", "Control+Alt+Delete"},
        {"F12", "F12"},
        {"f1", "F1"},
        {"F24", "F24"},
        {"Super+Space", "Super+Space"},
        {"Alt+7", "Alt+7"},
        {"PageDown", "PageDown"},
        {"Shift+Escape", "Shift+Escape"},
        {"Alt+Up", "Alt+Up"},
        {"Control+Enter", "Control+Enter"},
        {" Alt + Tab ", "Alt+Tab"},
    };
    for (const auto& [text, canonical] : cases) {
        const auto parsed = Accelerator::parse(QString::fromLatin1(text));
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->canonical(), QString::fromLatin1(canonical)) << text;
    }
    // Refused: empty parts, a modifier with no key or standing where the key goes, unknown
    // multi-letter keys, function keys outside F1 to F24 or with a leading zero, unknown modifiers
    // and non-ASCII keys.
    for (const char* invalid : {"", "Alt+", "+V", "Alt+Shift", "Shift", "V+Alt", "Alt+VV", "F0", "F25", "F01",
                                "Hyper+V", "Alt++V", "\xC3\xBC", "Alt+\xC3\xBC"})
        EXPECT_FALSE(Accelerator::parse(QString::fromUtf8(invalid))) << invalid;
}

// ---- the service over a stand-in backend ------------------------------------------------

class FakeBackend final : public platform::GlobalShortcutBackend {
public:
    // Fails with a message for any canonical text listed in refused, and otherwise records the
    // grab; nullopt means success.
    std::optional<QString> grab(const Accelerator& accelerator) override
    {
        if (refused.contains(accelerator.canonical()))
            return QStringLiteral("held elsewhere");
        grabbed << accelerator.canonical();
        return std::nullopt;
    }
    void release(const Accelerator& accelerator) override { grabbed.removeOne(accelerator.canonical()); }
    // Hands the parsed accelerator to the base class's report, as a real press or release would;
    // text must be a valid accelerator.
    void press(const char* text, bool pressed) { report(*Accelerator::parse(QString::fromLatin1(text)), pressed); }

    QStringList grabbed;
    QStringList refused;
};

class GlobalShortcutServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only events named kShortcutEvent are kept, as maps.
        service.registerWith(bridge);
        QObject::connect(&bridge, &bridge::Bridge::eventEmitted, [this](const QString& name, const QVariant& payload) {
            if (name == QLatin1String(GlobalShortcutService::kShortcutEvent))
                events << payload.toMap();
        });
    }
    BridgeAnswer registerShortcuts(const QStringList& shortcuts, int channel)
    {
        return callAndWait(bridge, "global_shortcut:register",
                           {{"shortcuts", QJsonArray::fromStringList(shortcuts)}, {"handler", channel}});
    }
    bool isRegistered(const char* text)
    {
        return callAndWait(bridge, "global_shortcut:is_registered", {{"shortcut", text}}).value.toBool();
    }

    bridge::Bridge bridge{[] { return true; }};
    FakeBackend backend;
    // Declared after backend, so the service that points at it is destroyed first.
    GlobalShortcutService service{&backend};
    QList<QVariantMap> events;
};

TEST_F(GlobalShortcutServiceTest, SendsPressAndReleaseToTheRegisteringChannel)
{
    ASSERT_TRUE(registerShortcuts({"Alt+Shift+V"}, 7).ok);
    // Lookup goes by canonical form, so text written in another case and order finds the
    // registration.
    EXPECT_TRUE(isRegistered("shift+alt+v"));
    EXPECT_FALSE(isRegistered("Alt+V"));

    backend.press("Alt+Shift+V", true);
    backend.press("Alt+Shift+V", false);
    backend.press("Alt+V", true);  // not registered: nothing
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).value("channel").toInt(), 7);
    EXPECT_EQ(events.at(0).value("shortcut").toString(), "Alt+Shift+V");
    EXPECT_EQ(events.at(0).value("state").toString(), "Pressed");
    EXPECT_EQ(events.at(1).value("state").toString(), "Released");
    // A press and its release share one id.
    EXPECT_EQ(events.at(0).value("id"), events.at(1).value("id"));

    ASSERT_TRUE(callAndWait(bridge, "global_shortcut:unregister", {{"shortcuts", QJsonArray{"alt+shift+v"}}}).ok);
    EXPECT_FALSE(isRegistered("Alt+Shift+V"));
    // Unregistering releases the grab, and later presses of that combination give no event.
    EXPECT_TRUE(backend.grabbed.isEmpty());
    backend.press("Alt+Shift+V", true);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(GlobalShortcutServiceTest, RegistersAllOrNone)
{
    backend.refused << "Control+K";
    const auto answer = registerShortcuts({"F9", "Ctrl+K"}, 1);
    EXPECT_FALSE(answer.ok);
    // The error names the refused shortcut as the page wrote it ("Ctrl+K"), not in canonical form,
    // and F9 from the same batch ends neither registered nor grabbed.
    EXPECT_TRUE(answer.value.toString().contains("Ctrl+K")) << answer.value.toString().toStdString();
    EXPECT_FALSE(isRegistered("F9"));
    EXPECT_TRUE(backend.grabbed.isEmpty());

    const auto invalid = registerShortcuts({"F9", "Alt+"}, 1);
    // An entry that does not parse rejects the whole batch with "invalid shortcut:" and the text,
    // and nothing is left grabbed.
    EXPECT_EQ(invalid.value.toString(), "invalid shortcut: Alt+");
    EXPECT_TRUE(backend.grabbed.isEmpty());
}

TEST(GlobalShortcutServiceRefusalTest, ARefusedBatchLeavesEveryEarlierRegistrationAsItWas)
{
    struct Case {
        const char* what;
        QStringList earlier;  // registered on channel 1 before the batch
        QStringList batch;    // registered on channel 2; the refused one is named in the answer
        const char* refused;  // as the page wrote it
    };
    // The cases vary what channel 1 holds before a channel 2 batch that contains a refused
    // shortcut: registering an existing one again, the refusal coming first, new ones, and the
    // same new one written twice.
    const std::vector<Case> cases = {
        {"nothing before", {}, {"F9", "Ctrl+K"}, "Ctrl+K"},
        {"one registered again, then the refusal", {"F9"}, {"f9", "Ctrl+K"}, "Ctrl+K"},
        {"the refusal first", {"F9"}, {"Ctrl+K", "F9"}, "Ctrl+K"},
        {"a new one, then the refusal", {"F9", "Alt+Shift+V"}, {"F10", "Ctrl+K"}, "Ctrl+K"},
        {"a new one twice, then the refusal", {"F9"}, {"F10", "f10", "Ctrl+K"}, "Ctrl+K"},
    };
    for (const auto& [what, earlier, batch, refused] : cases) {
        // Each case gets its own bridge, backend and service, so no grab or registration carries
        // over.
        bridge::Bridge bridge([] { return true; });
        FakeBackend backend;
        GlobalShortcutService service(&backend);
        service.registerWith(bridge);
        QList<QVariantMap> events;
        QObject::connect(&bridge, &bridge::Bridge::eventEmitted,
                         [&events](const QString&, const QVariant& payload) { events << payload.toMap(); });
        ASSERT_EQ(service.registerShortcuts(earlier, 1), std::nullopt) << what;
        const QStringList grabbedBefore = backend.grabbed;
        // The refusal is set only after the earlier registrations, in canonical form, which is
        // what FakeBackend compares.
        backend.refused << Accelerator::parse(QString::fromLatin1(refused))->canonical();

        const auto error = service.registerShortcuts(batch, 2);
        ASSERT_TRUE(error) << what;
        EXPECT_TRUE(error->startsWith(QStringLiteral("shortcut %1 could not be registered").arg(refused)))
            << what << ": " << error->toStdString();
        // The grab list must equal its state before the batch, so grabs made by the batch are
        // undone and earlier grabs are neither released nor doubled.
        EXPECT_EQ(backend.grabbed, grabbedBefore) << what;
        // A batch text counts as registered only if channel 1 already had it, compared without
        // case, so "f9" matches an earlier "F9".
        for (const QString& text : batch)
            EXPECT_EQ(service.isRegistered(text), earlier.contains(text, Qt::CaseInsensitive))
                << what << ": " << text.toStdString();
        // The earlier ones still reach their own channel under the text they were registered with.
        for (const QString& text : earlier) {
            backend.press(text.toLatin1().constData(), true);
            ASSERT_FALSE(events.isEmpty()) << what << ": " << text.toStdString();
            EXPECT_EQ(events.last().value("channel").toInt(), 1) << what << ": " << text.toStdString();
            EXPECT_EQ(events.last().value("shortcut").toString().toStdString(), text.toStdString()) << what;
        }
    }
}

TEST_F(GlobalShortcutServiceTest, RegisteringAgainMovesTheShortcutToTheNewChannel)
{
    ASSERT_TRUE(registerShortcuts({"F9"}, 1).ok);
    // The same canonical shortcut on another channel keeps a single grab, and events then go to
    // the new channel under the new text.
    ASSERT_TRUE(registerShortcuts({"f9"}, 2).ok);
    EXPECT_EQ(backend.grabbed, QStringList{"F9"});
    backend.press("F9", true);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).value("channel").toInt(), 2);
    EXPECT_EQ(events.at(0).value("shortcut").toString(), "f9");
}

TEST_F(GlobalShortcutServiceTest, ChecksArguments)
{
    // shortcuts must be an array of strings, handler a number, and is_registered needs a shortcut
    // string; each error names the argument and the command.
    EXPECT_EQ(callAndWait(bridge, "global_shortcut:register", {{"shortcuts", "F9"}, {"handler", 1}}).value.toString(),
              "invalid argument 'shortcuts' for command 'global_shortcut:register': expected a list of strings");
    EXPECT_EQ(callAndWait(bridge, "global_shortcut:register", {{"shortcuts", QJsonArray{"F9"}}}).value.toString(),
              "invalid argument 'handler' for command 'global_shortcut:register': expected a number");
    EXPECT_EQ(callAndWait(bridge, "global_shortcut:is_registered", {}).value.toString(),
              "invalid argument 'shortcut' for command 'global_shortcut:is_registered': expected a string");
}

TEST(GlobalShortcutServiceWithoutBackendTest, RejectsRegistration)
{
    bridge::Bridge bridge([] { return true; });
    // With no backend, registration is rejected and is_registered reports false.
    GlobalShortcutService service(nullptr);
    service.registerWith(bridge);
    const auto answer =
        callAndWait(bridge, "global_shortcut:register", {{"shortcuts", QJsonArray{"F9"}}, {"handler", 1}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(callAndWait(bridge, "global_shortcut:is_registered", {{"shortcut", "F9"}}).value, QVariant(false));
}

// ---- X11 key grabs on a private X server, keys pressed through XTEST (xdotool) ----------

class X11ShortcutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Xvfb picks a free display and writes its number to fd 3, which goes to our pipe;
        // -noreset keeps it from restarting (and refusing connections) when a test disconnects.
        xvfb = new QProcess;
        // In the shell, 3>&1 first points fd 3 at the stdout pipe, then Xvfb's own stdout and
        // stderr go to /dev/null, so the pipe carries only the display number.
        xvfb->start("sh",
                    {"-c", "exec Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 640x480x24 3>&1 1>/dev/null 2>&1"});
        // If nothing arrives within 15 seconds, display stays empty and each test's SetUp fails
        // with "Xvfb did not start".
        if (xvfb->waitForReadyRead(15000))
            display = ":" + xvfb->readLine().trimmed();
    }
    static void TearDownTestSuite()
    {
        // Terminate, wait up to 5 seconds for exit, then free the process.
        xvfb->terminate();
        xvfb->waitForFinished(5000);
        delete xvfb;
    }

    void SetUp() override
    {
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
        // A null result means the display could not be opened.
        backend = platform::X11GlobalShortcutBackend::connectTo(display);
        ASSERT_TRUE(backend);
        // The service keeps the raw pointer; members are destroyed in reverse order, so service
        // goes before backend.
        service = std::make_unique<GlobalShortcutService>(backend.get());
        service->registerWith(bridge);
        // The state of every event is kept, whatever its name, so any stray event shows up in
        // states.
        QObject::connect(&bridge, &bridge::Bridge::eventEmitted, [this](const QString&, const QVariant& payload) {
            states << payload.toMap().value("state").toString();
        });
    }

    static void xdotool(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xdotool reaches the private server only through DISPLAY in its environment, and it must
        // finish within 10 seconds with exit code 0.
        env.insert("DISPLAY", QString::fromLatin1(display));
        process.setProcessEnvironment(env);
        process.start("xdotool", args);
        ASSERT_TRUE(process.waitForFinished(10000)) << process.errorString().toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    BridgeAnswer registerShortcut(const char* text)
    {
        return callAndWait(bridge, "global_shortcut:register", {{"shortcuts", QJsonArray{text}}, {"handler", 3}});
    }

    static inline QProcess* xvfb = nullptr;
    static inline QByteArray display;
    bridge::Bridge bridge{[] { return true; }};
    std::unique_ptr<platform::X11GlobalShortcutBackend> backend;
    std::unique_ptr<GlobalShortcutService> service;
    QStringList states;
};

TEST_F(X11ShortcutTest, AHeldShortcutGivesOnePressAndOneRelease)
{
    // Detectable auto-repeat must be on, so that holding a key gives one press and one release
    // rather than repeated pairs.
    EXPECT_TRUE(backend->hasDetectableAutoRepeat());
    ASSERT_TRUE(registerShortcut("Alt+Shift+V").ok);

    xdotool({"keydown", "alt+shift+v"});
    ASSERT_TRUE(waitUntil([&] { return !states.isEmpty(); }));
    waitUntil([] { return false; }, 1200);  // held past the auto-repeat delay
    xdotool({"keyup", "alt+shift+v"});
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    // A short wait after the second state lets any late extra event arrive before the exact
    // comparison.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(states, (QStringList{"Pressed", "Released"}));
}

TEST_F(X11ShortcutTest, ReleasingTheModifiersFirstStillReleases)
{
    ASSERT_TRUE(registerShortcut("Control+F9").ok);
    xdotool({"keydown", "ctrl+F9"});
    // Ctrl comes up before F9, and the release is still reported.
    xdotool({"keyup", "ctrl"});
    xdotool({"keyup", "F9"});
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_EQ(states, (QStringList{"Pressed", "Released"}));
}

TEST_F(X11ShortcutTest, OtherCombinationsAndUnregisteredKeysGiveNothing)
{
    ASSERT_TRUE(registerShortcut("Alt+Shift+V").ok);
    // Subsets of the registered modifiers, a superset of them and the bare key all trigger
    // nothing.
    xdotool({"key", "shift+v", "alt+v", "v", "ctrl+alt+shift+v"});
    ASSERT_TRUE(callAndWait(bridge, "global_shortcut:unregister", {{"shortcuts", QJsonArray{"Alt+Shift+V"}}}).ok);
    xdotool({"key", "alt+shift+v"});
    // The last wait gives stray events time to arrive before states is checked as empty.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(states.isEmpty()) << states.join(',').toStdString();
}

TEST_F(X11ShortcutTest, AShortcutHeldByAnotherClientIsRefused)
{
    auto other = platform::X11GlobalShortcutBackend::connectTo(display);
    ASSERT_TRUE(other);
    // The other connection's grab succeeds with no error, so this connection's grab of the same
    // combination fails with a message about another application.
    ASSERT_FALSE(other->grab(*Accelerator::parse("Alt+Shift+K")));
    const auto answer = registerShortcut("Alt+Shift+K");
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.value.toString().contains("another application")) << answer.value.toString().toStdString();
    EXPECT_FALSE(callAndWait(bridge, "global_shortcut:is_registered", {{"shortcut", "Alt+Shift+K"}}).value.toBool());

    // Closing that connection frees its grab, so registering now succeeds.
    other.reset();  // its grabs go with its connection
    EXPECT_TRUE(registerShortcut("Alt+Shift+K").ok);
}

}  // namespace

int main(int argc, char** argv)
{
    // Created before the tests run and kept for the whole run, so QProcess and the event-based
    // waits have an application object in place.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
