/*
 * Tests TrayMenuState against two fakes. FakeMenu records the enabled flags, per-presence check
 * marks and texts that the state pushes through TrayMenuView, and it can be told to fail one step.
 * FakeWindow tracks visibility and counts shows and hides. The fixture connects trayAction and
 * quitRequested to collectors. Some tests also register the state with a Bridge to drive
 * sync_tray_menu_state and watch its replies and events, while windowBehaviour and trayTexts are
 * checked as plain functions.
 */
#include "app/ShellTexts.h"
#include "bridge/Bridge.h"
#include "tray/TrayFallback.h"
#include "tray/TrayMenuState.h"
#include "tray/TrayMenuView.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvath::tray;
using korvath::ShellLanguage;

namespace {

// Starts in the menu's initial state: submenu and logout disabled, "online" checked.
class FakeMenu final : public TrayMenuView {
public:
    // Both enable setters share apply, so failEnable makes either one fail.
    bool setPresenceSubmenuEnabled(bool enabled) override { return apply(submenuEnabled, enabled); }
    bool setLogoutEnabled(bool enabled) override { return apply(logoutEnabled, enabled); }
    // A failing presence returns false and leaves its mark unchanged, so a test can stop a sync at
    // a chosen step.
    bool setPresenceChecked(const QString& presence, bool checked) override
    {
        if (failOn == presence)
            return false;
        checks[presence] = checked;
        return true;
    }
    bool setTexts(const TrayTexts& shown) override
    {
        texts = shown;
        return true;
    }
    // Lists the checked presences in presenceValues() order; a presence with no entry counts as
    // unchecked.
    QStringList checked() const
    {
        QStringList out;
        for (const auto& value : presenceValues())
            if (checks.value(value))
                out << value;
        return out;
    }

    bool submenuEnabled = false;
    bool logoutEnabled = false;
    QMap<QString, bool> checks{{"online", true}};
    TrayTexts texts;
    QString failOn;
    // When set, both enable setters fail without changing their field.
    bool failEnable = false;

private:
    bool apply(bool& field, bool value)
    {
        if (failEnable)
            return false;
        field = value;
        return true;
    }
};

class FakeWindow final : public MainWindowControl {
public:
    bool isWindowVisible() const override { return visible; }
    void hideWindow() override
    {
        visible = false;
        ++hides;
    }
    void showMainWindow() override
    {
        visible = true;
        ++shows;
    }
    bool visible = true;
    int hides = 0;
    int shows = 0;
};

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every trayAction payload is kept so tests can count and inspect actions.
        QObject::connect(&state, &TrayMenuState::trayAction, [this](const QVariantMap& p) { actions << p; });
        QObject::connect(&state, &TrayMenuState::quitRequested, [this] { ++quits; });
    }
    void TearDown() override { korvath::setShellLanguage(ShellLanguage::Turkish); }
    FakeMenu menu;
    FakeWindow window;
    // The state holds the menu and window declared above it, so both are built before it and
    // destroyed after it.
    TrayMenuState state{menu, window};
    QList<QVariantMap> actions;
    int quits = 0;
};

TEST_F(TrayTest, SyncEnablesEntriesAndMovesTheSingleCheckMark)
{
    // sync returns true only when every step succeeded.
    EXPECT_TRUE(state.sync(true, "dnd"));
    EXPECT_TRUE(menu.submenuEnabled);
    EXPECT_TRUE(menu.logoutEnabled);
    EXPECT_EQ(menu.checked(), QStringList{"dnd"});

    // Signing out disables both entries but still moves the check mark to the reported presence.
    EXPECT_TRUE(state.sync(false, "idle"));  // signed out keeps the reported preference
    EXPECT_FALSE(menu.submenuEnabled);
    EXPECT_FALSE(menu.logoutEnabled);
    EXPECT_EQ(menu.checked(), QStringList{"idle"});
}

TEST_F(TrayTest, UnknownPresenceChecksOnline)
{
    // Syncing offline before each value moves the mark away from online, so a checked online
    // proves the fallback. Matching is exact: a different case, empty text or a trailing space all
    // fall back.
    state.sync(true, "offline");
    for (const char* value : {"invisible", "Online", "", "dnd "}) {
        EXPECT_TRUE(state.sync(true, value)) << value;
        EXPECT_EQ(menu.checked(), QStringList{"online"}) << value;
        state.sync(true, "offline");
    }
}

TEST_F(TrayTest, FailedStepStopsTheSync)
{
    // Syncing dnd unchecks online first, then stops when idle fails, so dnd never gets its mark.
    menu.failOn = "idle";
    EXPECT_FALSE(state.sync(true, "dnd"));
    EXPECT_TRUE(menu.submenuEnabled);          // steps before the failure stay applied
    EXPECT_EQ(menu.checked(), QStringList{});  // online unchecked, then stopped at idle

    menu.failOn.clear();
    // With the enable setters failing, the signed-out sync fails at its first step, and the
    // submenu stays enabled from the previous sync.
    menu.failEnable = true;
    EXPECT_FALSE(state.sync(false, "dnd"));
    EXPECT_TRUE(menu.submenuEnabled);
}

TEST_F(TrayTest, SyncCommandOnTheBridge)
{
    korvath::bridge::Bridge bridge([] { return true; });
    state.registerWith(bridge);
    QList<std::pair<bool, QVariant>> replies;
    QObject::connect(&bridge, &korvath::bridge::Bridge::replied, [&](int, bool ok, const QVariant& value) {
        replies.append({ok, value});
    });

    // The four calls check, in order: a valid sync, the string "true" where a boolean is needed, a
    // missing presencePreference, and a menu step that fails.
    bridge.invoke(1, "sync_tray_menu_state", QJsonObject{{"isAuthenticated", true}, {"presencePreference", "dnd"}});
    bridge.invoke(2, "sync_tray_menu_state", QJsonObject{{"isAuthenticated", "true"}, {"presencePreference", "dnd"}});
    bridge.invoke(3, "sync_tray_menu_state", QJsonObject{{"isAuthenticated", true}});
    menu.failOn = "online";
    bridge.invoke(4, "sync_tray_menu_state", QJsonObject{{"isAuthenticated", true}, {"presencePreference", "idle"}});

    // All four replies arrive without running an event loop.
    ASSERT_EQ(replies.size(), 4);
    EXPECT_TRUE(replies[0].first);
    // A successful sync replies with a QVariant holding nullptr.
    EXPECT_EQ(replies[0].second.metaType().id(), QMetaType::Nullptr);
    EXPECT_EQ(replies[1].second.toString().toStdString(),
              "invalid argument 'isAuthenticated' for command 'sync_tray_menu_state': expected a boolean");
    EXPECT_EQ(replies[2].second.toString().toStdString(),
              "invalid argument 'presencePreference' for command 'sync_tray_menu_state': expected a string");
    EXPECT_FALSE(replies[3].first);
    // A failed menu step is reported with the shell's tray-update text, not an argument error.
    EXPECT_EQ(replies[3].second.toString().toStdString(), "Tray menüsü güncellenemedi.");
}

TEST(TrayTextsTest, EveryLabelInBothLanguages)
{
    // The labels follow the struct's order: show, changePresence, online, idle, dnd, offline,
    // logout, quit.
    const TrayTexts turkish{"Korvath'i Göster", "Durum değiştir", "Çevrim içi", "Dışarıda",
                            "Meşgul",           "Çevrim dışı",    "Çıkış yap",  "Uygulamayı kapat"};
    EXPECT_EQ(trayTexts(ShellLanguage::Turkish), turkish);

    const TrayTexts english = trayTexts(ShellLanguage::English);
    const QStringList englishLabels = {english.show, english.changePresence, english.online, english.idle,
                                       english.dnd,  english.offline,        english.logout, english.quit};
    const QStringList turkishLabels = {turkish.show, turkish.changePresence, turkish.online, turkish.idle,
                                       turkish.dnd,  turkish.offline,        turkish.logout, turkish.quit};
    // Each English label is non-blank and differs from the Turkish one in the same position.
    for (int i = 0; i < englishLabels.size(); ++i) {
        EXPECT_FALSE(englishLabels[i].trimmed().isEmpty()) << i;
        EXPECT_NE(englishLabels[i], turkishLabels[i]) << i;
    }
}

TEST_F(TrayTest, LanguageSentWithTheSyncRelabelsTheMenuAndTheShell)
{
    korvath::bridge::Bridge bridge([] { return true; });
    state.registerWith(bridge);
    QList<std::pair<bool, QString>> replies;
    QObject::connect(&bridge, &korvath::bridge::Bridge::replied, [&](int, bool ok, const QVariant& value) {
        replies.append({ok, value.toString()});
    });
    // An undefined value means the language key is left out of the arguments.
    const auto syncWith = [&](const QJsonValue& language) {
        QJsonObject args{{"isAuthenticated", true}, {"presencePreference", "dnd"}};
        if (!language.isUndefined())
            args.insert("language", language);
        bridge.invoke(1, "sync_tray_menu_state", args);
    };

    // One "en" sync relabels the menu and switches the global shell language, so shell texts come
    // out in English too.
    syncWith("en");
    EXPECT_EQ(menu.texts, trayTexts(ShellLanguage::English));
    EXPECT_EQ(korvath::shellLanguage(), ShellLanguage::English);
    EXPECT_EQ(korvath::shellText(korvath::ShellText::TrayUpdateFailed), "The tray menu could not be updated.");

    syncWith(QJsonValue::Undefined);  // a page that sends no language keeps the last one
    EXPECT_EQ(menu.texts, trayTexts(ShellLanguage::English));

    // "de" and a boolean are both refused, and the language stays English.
    syncWith("de");
    syncWith(true);
    EXPECT_EQ(korvath::shellLanguage(), ShellLanguage::English);

    syncWith("tr");
    EXPECT_EQ(menu.texts, trayTexts(ShellLanguage::Turkish));
    EXPECT_EQ(korvath::shellLanguage(), ShellLanguage::Turkish);
    // Switching language leaves the check mark on dnd.
    EXPECT_EQ(menu.checked(), QStringList{"dnd"});

    // The five replies follow the five syncs; the third and fourth are the refused ones.
    ASSERT_EQ(replies.size(), 5);
    EXPECT_TRUE(replies[0].first && replies[1].first && replies[4].first);
    EXPECT_FALSE(replies[2].first);
    EXPECT_EQ(replies[2].second.toStdString(),
              "invalid argument 'language' for command 'sync_tray_menu_state': expected \"tr\" or \"en\"");
    EXPECT_FALSE(replies[3].first);
}

TEST_F(TrayTest, PresenceChoiceKeepsOneCheckAndEmitsEvenWhenAlreadyChecked)
{
    state.sync(true, "dnd");
    // handleMenuAction puts the mark back on the chosen item even after the menu cleared it.
    menu.checks["dnd"] = false;  // the platform flipped the already checked item off
    state.handleMenuAction("presence_dnd");
    EXPECT_EQ(menu.checked(), QStringList{"dnd"});
    state.handleMenuAction("presence_offline");
    EXPECT_EQ(menu.checked(), QStringList{"offline"});

    // One setPresence action per choice, including the choice of the presence that was already
    // checked.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].value("kind").toString(), "setPresence");
    EXPECT_EQ(actions[0].value("presence").toString(), "dnd");
    EXPECT_EQ(actions[1].value("presence").toString(), "offline");
}

TEST_F(TrayTest, MenuActions)
{
    window.visible = false;
    state.handleMenuAction("show");
    EXPECT_EQ(window.shows, 1);
    // The second show finds the window visible and must leave it visible rather than hide it.
    state.handleMenuAction("show");  // show never toggles
    EXPECT_TRUE(window.visible);

    state.handleMenuAction("logout");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].value("kind").toString(), "logout");
    // The logout payload carries a presence key whose value is null.
    ASSERT_TRUE(actions[0].contains("presence"));
    EXPECT_EQ(actions[0].value("presence").metaType().id(), QMetaType::Nullptr);

    // presence_away is not a presence value and "something" is unknown, so neither emits an
    // action. quit emits quitRequested rather than a tray action.
    state.handleMenuAction("presence_away");
    state.handleMenuAction("something");
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(quits, 0);
    state.handleMenuAction("quit");
    EXPECT_EQ(quits, 1);
}

TEST_F(TrayTest, LeftClickTogglesTheWindow)
{
    // The window starts visible, so the first click hides it and the second shows it again.
    state.handleLeftClick();
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.hides, 1);
    state.handleLeftClick();
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.shows, 1);
}

TEST_F(TrayTest, ActionsReachThePageAsTrayEvents)
{
    korvath::bridge::Bridge bridge([] { return true; });
    state.registerWith(bridge);
    QList<std::pair<QString, QVariant>> events;
    QObject::connect(&bridge, &korvath::bridge::Bridge::eventEmitted,
                     [&](const QString& name, const QVariant& payload) {
                         events.append({name, payload});
                     });
    state.handleMenuAction("presence_idle");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, "korvath://tray-action");
    EXPECT_EQ(events[0].second.toMap().value("presence").toString(), "idle");
}

TEST(WindowBehaviourTest, WithoutATrayTheWindowStaysReachable)
{
    struct Case {
        bool tray;
        bool startHidden;
        InitialWindow initial;
        bool closeQuits;
        const char* logNote;  // part of the note; nullptr when nothing is logged
    };
    // With a tray, closing does not quit and a hidden start stays hidden, with nothing logged.
    // Without one, closing quits, a hidden start shows the window minimized, and each case logs a
    // note saying so.
    const std::vector<Case> cases = {
        {true, false, InitialWindow::Shown, false, nullptr},
        {true, true, InitialWindow::Hidden, false, nullptr},
        {false, false, InitialWindow::Shown, true, "closing the window quits"},
        {false, true, InitialWindow::Minimized, true, "the hidden start shows the window minimized"},
    };
    for (const auto& [tray, startHidden, initial, closeQuits, logNote] : cases) {
        const auto what = testing::Message() << "tray " << tray << ", hidden start " << startHidden;
        const auto behaviour = windowBehaviour(tray, startHidden);
        EXPECT_EQ(behaviour.initial, initial) << what;
        EXPECT_EQ(behaviour.closeQuits, closeQuits) << what;
        // The note is matched as a substring; no note means an empty string.
        if (logNote)
            EXPECT_TRUE(behaviour.logNote.contains(QLatin1String(logNote)))
                << what << ": " << behaviour.logNote.toStdString();
        else
            EXPECT_EQ(behaviour.logNote, QString()) << what;
    }
}

}  // namespace
