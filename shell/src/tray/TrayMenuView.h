#pragma once

#include <QString>

namespace korvath::tray {

// The menu's labels in one language.
struct TrayTexts {
    QString show;
    QString changePresence;  // the presence submenu
    QString online;
    QString idle;
    QString dnd;
    QString offline;
    QString logout;
    QString quit;

    bool operator==(const TrayTexts&) const = default;
};

// The menu entries the tray logic changes. Each call reports whether the change was applied.
class TrayMenuView {
public:
    virtual ~TrayMenuView() = default;
    virtual bool setPresenceSubmenuEnabled(bool enabled) = 0;
    virtual bool setLogoutEnabled(bool enabled) = 0;
    // presence is one of "online", "idle", "dnd", "offline"
    virtual bool setPresenceChecked(const QString& presence, bool checked) = 0;
    virtual bool setTexts(const TrayTexts& texts) = 0;
};

// What the tray needs of the main window.
class MainWindowControl {
public:
    virtual ~MainWindowControl() = default;
    virtual bool isWindowVisible() const = 0;
    virtual void hideWindow() = 0;
    virtual void showMainWindow() = 0;  // unminimize, show, focus
};

}  // namespace korvath::tray
