#include "tray/SystemTray.h"

#include "app/ShellTexts.h"
#include "config/Identity.h"
#include "tray/TrayMenuState.h"

#include <QMenu>

namespace korvath::tray {

SystemTray::SystemTray(const QIcon& icon, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    addItem(m_menu.get(), ids::kShow, shellText(ShellText::TrayShowWindow));

    m_presenceMenu = m_menu->addMenu(shellText(ShellText::TrayChangePresence));
    m_presenceMenu->setEnabled(false);
    const QList<QPair<const char*, ShellText>> presence = {
        {ids::kPresenceOnline, ShellText::TrayPresenceOnline},
        {ids::kPresenceIdle, ShellText::TrayPresenceIdle},
        {ids::kPresenceDnd, ShellText::TrayPresenceDnd},
        {ids::kPresenceOffline, ShellText::TrayPresenceOffline},
    };
    for (const auto& [id, text] : presence) {
        auto* item = addItem(m_presenceMenu, id, shellText(text), true);
        m_presenceItems.insert(QString::fromLatin1(id).mid(int(sizeof "presence_") - 1), item);
    }
    m_presenceItems.value(QStringLiteral("online"))->setChecked(true);

    m_menu->addSeparator();
    m_logout = addItem(m_menu.get(), ids::kLogout, shellText(ShellText::TrayLogout));
    m_logout->setEnabled(false);
    addItem(m_menu.get(), ids::kQuit, shellText(ShellText::TrayQuit));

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
    m_icon.hide();
}

QAction* SystemTray::addItem(QMenu* menu, const char* id, const QString& text, bool checkable)
{
    auto* item = menu->addAction(text);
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
    m_presenceMenu->menuAction()->setEnabled(enabled);
    return true;
}

bool SystemTray::setLogoutEnabled(bool enabled)
{
    m_logout->setEnabled(enabled);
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
