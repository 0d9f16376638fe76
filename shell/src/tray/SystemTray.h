#pragma once

#include "tray/TrayMenuView.h"

#include <QHash>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;

namespace korvath::tray {

// The tray icon and its menu, built with the ids of the tray and labelled in the shell's
// language; reports menu choices by id and left clicks. Under a StatusNotifierItem host the menu is exported over
// D-Bus.
class SystemTray final : public QObject, public TrayMenuView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemTray)

public:
    explicit SystemTray(const QIcon& icon, QObject* parent = nullptr);
    ~SystemTray() override;

    // Shows the icon. Without a tray host nothing appears; the window's behaviour is adjusted
    // for that at start (tray/TrayFallback.h).
    void show();

    bool setPresenceSubmenuEnabled(bool enabled) override;
    bool setLogoutEnabled(bool enabled) override;
    bool setPresenceChecked(const QString& presence, bool checked) override;
    bool setTexts(const TrayTexts& texts) override;

signals:
    void menuActionTriggered(const QString& id);
    void leftClicked();

private:
    QAction* addItem(QMenu* menu, const char* id, bool checkable = false);

    std::unique_ptr<QMenu> m_menu;
    QAction* m_show = nullptr;
    QMenu* m_presenceMenu = nullptr;
    QAction* m_logout = nullptr;
    QAction* m_quit = nullptr;
    QHash<QString, QAction*> m_presenceItems;
    QSystemTrayIcon m_icon;
};

}  // namespace korvath::tray
