/*
 * Keeps the tray menu in step with the page and turns menu clicks into window actions or page
 * events. The page's sync_tray_menu_state command sets the language, the enabled items and the
 * checked presence through the TrayMenuView. Menu ids from the view come back through
 * handleMenuAction, which shows the window, requests quit, or emits a trayAction that the bridge
 * forwards to the page.
 */
#include "tray/TrayMenuState.h"

#include "app/ShellTexts.h"
#include "bridge/ArgumentReader.h"
#include "bridge/Bridge.h"
#include "tray/TrayMenuView.h"

#include <QLoggingCategory>

namespace korvath::tray {

Q_LOGGING_CATEGORY(lcTray, "korvath.tray")

const QStringList& presenceValues()
{
    static const QStringList values = {QStringLiteral("online"), QStringLiteral("idle"), QStringLiteral("dnd"),
                                       QStringLiteral("offline")};
    return values;
}

TrayTexts trayTexts(ShellLanguage language)
{
    const auto text = [language](ShellText id) { return shellText(id, language); };
    // The texts are assigned by position, so this order must match the TrayTexts members, from the
    // show-window text to quit.
    return {text(ShellText::TrayShowWindow),     text(ShellText::TrayChangePresence),
            text(ShellText::TrayPresenceOnline), text(ShellText::TrayPresenceIdle),
            text(ShellText::TrayPresenceDnd),    text(ShellText::TrayPresenceOffline),
            text(ShellText::TrayLogout),         text(ShellText::TrayQuit)};
}

TrayMenuState::TrayMenuState(TrayMenuView& view, MainWindowControl& window, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_window(window)
{
}

bool TrayMenuState::setPresence(const QString& presence)
{
    QString chosen = presence;
    // An unknown value is logged and replaced by online, so one item still ends up checked.
    if (!presenceValues().contains(presence)) {
        qCWarning(lcTray).noquote() << "unknown presence preference received: " + QLatin1Char('"') + presence
                + QLatin1Char('"');
        chosen = QStringLiteral("online");
    }
    // Every value is set, checked or not, so exactly one stays marked; the first view failure
    // stops the loop and is returned.
    for (const auto& value : presenceValues())
        if (!m_view.setPresenceChecked(value, value == chosen))
            return false;
    return true;
}

bool TrayMenuState::sync(bool isAuthenticated, const QString& presencePreference, std::optional<ShellLanguage> language)
{
    if (language) {
        // The language is stored before the texts are set, even if setting them then fails.
        setShellLanguage(*language);
        if (!m_view.setTexts(trayTexts(*language)))
            return false;
    }
    // The calls run in order, enabling presence, then logout, then setting the presence; the first
    // failure ends the sync and the page gets TrayUpdateFailed.
    return m_view.setPresenceSubmenuEnabled(isAuthenticated) && m_view.setLogoutEnabled(isAuthenticated)
        && setPresence(presencePreference);
}

void TrayMenuState::handleMenuAction(const QString& id)
{
    if (id == QLatin1String(ids::kShow)) {
        m_window.showMainWindow();
    } else if (id == QLatin1String(ids::kQuit)) {
        emit quitRequested();
    } else if (id == QLatin1String(ids::kLogout)) {
        emitTrayAction(QStringLiteral("logout"), QString());
    } else if (id.startsWith(QLatin1String("presence_"))) {
        // Example: "presence_dnd" becomes "dnd", while an id with an unknown remainder is ignored.
        const auto presence = id.mid(int(sizeof "presence_") - 1);
        if (!presenceValues().contains(presence))
            return;
        // The platform flips a check item by itself; this leaves exactly one checked, even when
        // the already checked entry was chosen. A failure here only leaves the mark behind.
        setPresence(presence);
        emitTrayAction(QStringLiteral("setPresence"), presence);
    }
}

void TrayMenuState::handleLeftClick()
{
    // A left click toggles the window: a visible window is hidden, and any other is shown.
    if (m_window.isWindowVisible())
        m_window.hideWindow();
    else
        m_window.showMainWindow();
}

void TrayMenuState::emitTrayAction(const QString& kind, const QString& presence)
{
    // A null presence becomes JSON null, so logout emits kind "logout" with presence null.
    emit trayAction({{QStringLiteral("kind"), kind},
                     {QStringLiteral("presence"), presence.isNull() ? bridge::jsonNull() : QVariant(presence)}});
}

void TrayMenuState::registerWith(bridge::Bridge& bridge)
{
    bridge.addCommand(QStringLiteral("sync_tray_menu_state"),
                      [this](const QString& command, const QJsonObject& args, const bridge::Reply& reply) {
                          bridge::ArgumentReader read(command, args);
                          const bool isAuthenticated = read.boolean(QStringLiteral("isAuthenticated"));
                          const QString presence = read.string(QStringLiteral("presencePreference"));
                          // Optional: a page that sends none leaves the language as it is.
                          const QString code = read.optionalString(QStringLiteral("language"));
                          const auto language = shellLanguageFromCode(code);
                          // An empty or missing code passes and leaves the language unset; any
                          // other code must map to a language.
                          read.expect(QStringLiteral("language"), code.isEmpty() || language.has_value(),
                                      "\"tr\" or \"en\"");
                          if (!read.ok())
                              return reply.reject(read.error());
                          if (!sync(isAuthenticated, presence, language))
                              return reply.reject(shellText(ShellText::TrayUpdateFailed));
                          reply.resolve();
                      });
    // Each trayAction signal is passed to the page as the event named by kTrayActionEvent.
    bridge.forwardEvent(this, &TrayMenuState::trayAction, QString::fromLatin1(kTrayActionEvent));
}

}  // namespace korvath::tray
