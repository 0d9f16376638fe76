/*
 * Builds the tray icon's menu once: a show item, a presence submenu of four checkable items, then
 * logout and quit. Each item reports its id through menuActionTriggered when triggered. The
 * presence items are also kept in a hash keyed by presence value so that the TrayMenuView setters
 * can reach them. These setters apply the change directly and return true, except
 * setPresenceChecked for an unknown value, which returns false.
 */
#include "tray/SystemTray.h"

#include "config/Identity.h"
#include "tray/TrayMenuState.h"

#include <QMenu>

namespace korvath::tray {

SystemTray::SystemTray(const QIcon& icon, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_show = addItem(m_menu.get(), ids::kShow);

    m_presenceMenu = m_menu->addMenu(QString());
    // The presence submenu and logout stay disabled until the view is told otherwise.
    m_presenceMenu->setEnabled(false);
    for (const char* id : {ids::kPresenceOnline, ids::kPresenceIdle, ids::kPresenceDnd, ids::kPresenceOffline}) {
        auto* item = addItem(m_presenceMenu, id, true);
        // sizeof counts the terminating NUL, so the key is the id with its first nine characters,
        // the length of "presence_", dropped.
        m_presenceItems.insert(QString::fromLatin1(id).mid(int(sizeof "presence_") - 1), item);
    }
    m_presenceItems.value(QStringLiteral("online"))->setChecked(true);

    m_menu->addSeparator();
    m_logout = addItem(m_menu.get(), ids::kLogout);
    m_logout->setEnabled(false);
    m_quit = addItem(m_menu.get(), ids::kQuit);
    setTexts(trayTexts(shellLanguage()));

    m_icon.setIcon(icon);
    m_icon.setToolTip(QString::fromLatin1(identity::kProductName));
    m_icon.setContextMenu(m_menu.get());
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A left click arrives as Trigger; double and middle clicks and the context menu are ignored.
        if (reason == QSystemTrayIcon::Trigger)
            emit leftClicked();
    });
}

SystemTray::~SystemTray()
{
    // The icon is hidden first so that it leaves the tray before it is destroyed; m_icon, declared
    // last, is destroyed before the menu it uses.
    m_icon.hide();
}

QAction* SystemTray::addItem(QMenu* menu, const char* id, bool checkable)
{
    auto* item = menu->addAction(QString());
    item->setObjectName(QString::fromLatin1(id));
    item->setCheckable(checkable);
    const QString idText = QString::fromLatin1(id);
    connect(item, &QAction::triggered, this, [this, idText] { emit menuActionTriggered(idText); });
    return item;
}

void SystemTray::show()
{
    m_icon.show();
}

bool SystemTray::setPresenceSubmenuEnabled(bool enabled)
{
    m_presenceMenu->setEnabled(enabled);
    // Both the submenu and the action that opens it from the main menu are switched.
    m_presenceMenu->menuAction()->setEnabled(enabled);
    return true;
}

bool SystemTray::setLogoutEnabled(bool enabled)
{
    m_logout->setEnabled(enabled);
    return true;
}

bool SystemTray::setTexts(const TrayTexts& texts)
{
    m_show->setText(texts.show);
    m_presenceMenu->setTitle(texts.changePresence);
    const QList<QPair<QString, QString>> presence = {
        {QStringLiteral("online"), texts.online},
        {QStringLiteral("idle"), texts.idle},
        {QStringLiteral("dnd"), texts.dnd},
        {QStringLiteral("offline"), texts.offline},
    };
    for (const auto& [value, text] : presence)
        m_presenceItems.value(value)->setText(text);
    m_logout->setText(texts.logout);
    m_quit->setText(texts.quit);
    return true;
}

bool SystemTray::setPresenceChecked(const QString& presence, bool checked)
{
    auto* item = m_presenceItems.value(presence);
    if (!item)
        return false;
    item->setChecked(checked);
    return true;
}

}  // namespace korvath::tray
