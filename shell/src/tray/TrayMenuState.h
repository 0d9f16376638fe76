#pragma once

#include "app/ShellTexts.h"
#include "bridge/BridgeService.h"
#include "tray/TrayMenuView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace korvath::tray {

// Menu entry ids, the values menu events carry.
namespace ids {
inline constexpr char kShow[] = "show";
inline constexpr char kPresenceOnline[] = "presence_online";
inline constexpr char kPresenceIdle[] = "presence_idle";
inline constexpr char kPresenceDnd[] = "presence_dnd";
inline constexpr char kPresenceOffline[] = "presence_offline";
inline constexpr char kLogout[] = "logout";
inline constexpr char kQuit[] = "quit";
}  // namespace ids

inline constexpr char kTrayActionEvent[] = "korvath://tray-action";

// Presence values on the tray bridge, in menu order.
const QStringList& presenceValues();

TrayTexts trayTexts(ShellLanguage language);

// The tray's menu logic: keeps the enabled states and the single check mark in step with the
// web client, and turns menu choices into window actions or tray-action events.
class TrayMenuState final : public QObject, public bridge::BridgeService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayMenuState)

public:
    TrayMenuState(TrayMenuView& view, MainWindowControl& window, QObject* parent = nullptr);

    // Checks the item of a known presence and unchecks the others; anything else is logged
    // and treated as "online". Stops at the first failed change.
    bool setPresence(const QString& presence);

    // The synchronous command: enable or disable, then move the check mark. A language, when
    // given, becomes the shell's and relabels the menu first.
    bool sync(bool isAuthenticated, const QString& presencePreference,
              std::optional<ShellLanguage> language = std::nullopt);

    void handleMenuAction(const QString& id);
    void handleLeftClick();

    // sync_tray_menu_state on the bridge, and tray actions forwarded as events.
    void registerWith(bridge::Bridge& bridge) override;

signals:
    void trayAction(const QVariantMap& payload);  // {kind, presence}
    void quitRequested();

private:
    void emitTrayAction(const QString& kind, const QString& presence);

    TrayMenuView& m_view;
    MainWindowControl& m_window;
};

}  // namespace korvath::tray
