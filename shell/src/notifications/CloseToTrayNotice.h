#pragma once

#include <QObject>
#include <QString>

namespace korvath::platform {
class Notifier;
}

namespace korvath::notifications {

// Tells the user once per install, the first time a close hides the window, that the app keeps
// running in the tray and how to quit it. The "told" flag lives in the shell's settings file and
// is set only once the notification server took the notice, so a session without one tries again.
class CloseToTrayNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseToTrayNotice)

public:
    CloseToTrayNotice(platform::Notifier& notifier, QString settingsFile, QObject* parent = nullptr);

    // A close request hid the window to the tray.
    void windowClosedToTray();

private:
    bool alreadyTold() const;

    platform::Notifier& m_notifier;
    QString m_settingsFile;
    bool m_pending = false;  // a notice is on its way to the server
};

}  // namespace korvath::notifications
