#pragma once

#include <QString>

namespace korvath::transfers {

// The shell's own settings that shape its file transfers; read once at start.
struct TransferSettings {
    // Accept self-signed certificates of https servers on this machine (see isLocalTarget);
    // for development against local servers only. Off unless the settings file turns it on.
    bool allowInsecureLocalTls = false;
    // The largest file an upload carries; the build profile sets it to the storage service's
    // limit (KORVATH_UPLOAD_MAX_BYTES). Larger files are refused before they are decoded.
    qint64 maxUploadBytes = 26214400;
};

// Reads the settings file (INI): `allow_insecure_local_tls=true` in
// $XDG_CONFIG_HOME/korvath/settings.ini (~/.config/korvath/settings.ini). A missing file or key
// leaves the default.
TransferSettings loadTransferSettings();
TransferSettings loadTransferSettings(const QString& settingsFile);

// Where loadTransferSettings() looks.
QString defaultSettingsFile();

}  // namespace korvath::transfers
