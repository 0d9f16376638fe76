/*
 * Reads the transfer settings from an INI file. Only allow_insecure_local_tls is read, at the top
 * level, and maxUploadBytes always keeps its built-in default.
 */
#include "transfers/TransferSettings.h"

#include "app/SettingsFile.h"

#include <QSettings>

namespace korvath::transfers {

QString defaultSettingsFile()
{
    return shellSettingsFile();
}

TransferSettings loadTransferSettings()
{
    return loadTransferSettings(defaultSettingsFile());
}

TransferSettings loadTransferSettings(const QString& settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    TransferSettings out;
    out.allowInsecureLocalTls = settings.value(QStringLiteral("allow_insecure_local_tls"), false).toBool();
    return out;
}

}  // namespace korvath::transfers
