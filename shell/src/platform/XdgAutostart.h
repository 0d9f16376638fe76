#pragma once

#include "platform/Autostart.h"

namespace korvath::platform {

// Start at login through the XDG autostart folder: the entry "Korvath.desktop" starts the
// executable with "--hidden", so the app comes up in the tray. Its presence is the state.
class XdgAutostart final : public Autostart {
public:
    // executablePath must be absolute; autostartDirectory is normally defaultAutostartDirectory().
    XdgAutostart(QString executablePath, QString autostartDirectory);

    static QString defaultAutostartDirectory();  // $XDG_CONFIG_HOME/autostart

    QString entryPath() const;
    bool isEnabled() const override;
    std::optional<QString> enable() override;
    std::optional<QString> disable() override;

private:
    QString m_executablePath;
    QString m_autostartDirectory;
};

// The entry's Exec value: the program quoted as desktop entries require, then "--hidden".
QString autostartExecLine(const QString& executablePath);

}  // namespace korvath::platform
