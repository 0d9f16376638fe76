#include "transfers/TransferSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace korvath::transfers {

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/korvath/settings.ini");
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
