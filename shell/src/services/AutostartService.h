#pragma once

#include <QString>

#include <optional>

namespace korvath::bridge { class Bridge; }

namespace korvath::services {

// Start at login through the XDG autostart folder: the entry "Korvath.desktop" starts the
// executable with "--hidden", so the app comes up in the tray. Its presence is the state.
class AutostartService final {
public:
    // executablePath must be absolute; autostartDirectory is normally defaultAutostartDirectory().
    AutostartService(QString executablePath, QString autostartDirectory);

    static QString defaultAutostartDirectory();  // $XDG_CONFIG_HOME/autostart

    QString entryPath() const;
    bool isEnabled() const;
    // Both succeed when there is nothing to do; otherwise they return the reason of a failure.
    std::optional<QString> enable() const;
    std::optional<QString> disable() const;

    // autostart:is_enabled -> boolean, autostart:enable / autostart:disable -> null.
    void registerWith(bridge::Bridge& bridge) const;

private:
    QString m_executablePath;
    QString m_autostartDirectory;
};

// The entry's Exec value: the program quoted as desktop entries require, then "--hidden".
QString autostartExecLine(const QString& executablePath);

} // namespace korvath::services
