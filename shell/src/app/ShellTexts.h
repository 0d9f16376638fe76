#pragma once

#include <QString>

namespace korvath {

// Every text the shell shows the user or hands to the page for showing, so wording and
// translation live in one table (ShellTexts.cpp). Texts with %1 take the value with arg().
enum class ShellText {
    // tray menu
    TrayShowWindow,
    TrayChangePresence,
    TrayPresenceOnline,
    TrayPresenceIdle,
    TrayPresenceDnd,
    TrayPresenceOffline,
    TrayLogout,
    TrayQuit,
    TrayUpdateFailed,

    // open_external_url
    InvalidLink,
    LinkNotWeb,
    LinkNotOpened,
    BrowserNotStarted,

    // download_attachment_to_path
    FallbackFileName,
    InvalidFileLink,
    FileLinkNotWeb,
    SaveDialogFailed,
    DownloadFailed,
    BodyUnreadable,
    WriteFailed,

    // upload_presigned_post
    InvalidUploadLink,
    UploadLinkNotWeb,
    FileTypeNotAccepted,
    StorageUnreachable,
    FileTooLarge,
    StorageNotReady,
    UploadFailedWithStatus,  // %1: the HTTP status

    // both transfers
    TransferClientUnavailable,

    // check_for_app_update and install_app_update; the page maps them to its own texts
    UpdaterConfigUnreadable,
    UpdateCheckTimedOut,
    UpdateCheckFailed,
    UpdateLookupTimedOut,
    UpdateLookupFailed,
    NoNewRelease,
    UpdateInstallFailed,

    // the start-at-login entry, shown in the desktop's session settings
    AutostartComment,  // %1: the product name

    Count  // the number of texts, not a text
};

QString shellText(ShellText text);

}  // namespace korvath
