/*
 * Shows the close-to-tray notice until one has been accepted. windowClosedToTray checks the
 * pending flag, whether a notifier is available and a flag in the INI settings file, then shows
 * the notice. Only when the notice is accepted does the callback write the flag, so later calls
 * return early.
 */
#include "notifications/CloseToTrayNotice.h"

#include "app/ShellTexts.h"
#include "platform/Notifier.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>

namespace korvath::notifications {

Q_LOGGING_CATEGORY(lcNotice, "korvath.notifications")

namespace {
constexpr auto kToldKey = "notices/close_to_tray_shown";
}  // namespace

CloseToTrayNotice::CloseToTrayNotice(platform::Notifier& notifier, QString settingsFile, QObject* parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_settingsFile(std::move(settingsFile))
{
}

bool CloseToTrayNotice::alreadyTold() const
{
    return QSettings(m_settingsFile, QSettings::IniFormat).value(QLatin1String(kToldKey), false).toBool();
}

void CloseToTrayNotice::windowClosedToTray()
{
    // m_pending stops repeat closes while the first notice is still on its way, so two quick
    // closes produce one notice.
    if (m_pending || !m_notifier.isAvailable() || alreadyTold())
        return;
    m_pending = true;
    const platform::NativeNotification notice{shellText(ShellText::CloseToTrayTitle),
                                              shellText(ShellText::CloseToTrayBody).arg(shellText(ShellText::TrayQuit)),
                                              QStringLiteral("korvath"),
                                              {}};
    // A QPointer guards the callback, because the notifier may answer after this object has been
    // destroyed.
    m_notifier.show(notice, [self = QPointer(this)](bool ok, uint, const QString& error) {
        if (!self)
            return;
        self->m_pending = false;
        // A failed notice leaves the settings flag unset, so the next close to the tray tries
        // again.
        if (!ok) {
            qCWarning(lcNotice) << "close-to-tray notice not shown:" << error;
            return;
        }
        QSettings settings(self->m_settingsFile, QSettings::IniFormat);
        settings.setValue(QLatin1String(kToldKey), true);
    });
}

}  // namespace korvath::notifications
