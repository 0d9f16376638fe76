#pragma once

#include <QString>

#include <optional>

namespace korvath {

// The app's two interface languages. Turkish until the page says otherwise (it sends its
// language with each tray sync).
enum class ShellLanguage { Turkish, English };

// Every text the shell shows the user or hands to the page for showing, in both languages, so
// wording and translation live in one table (ShellTexts.cpp). Texts with %1 take the value with
// arg().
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

    // the page's alert, confirm and prompt boxes
    DialogOk,
    DialogCancel,

    // the one-time notice when a close hides the window to the tray
    CloseToTrayTitle,
    CloseToTrayBody,  // %1: the tray's quit entry

    Count  // the number of texts, not a text
};

// The text in the current language.
QString shellText(ShellText text);
QString shellText(ShellText text, ShellLanguage language);

ShellLanguage shellLanguage();
void setShellLanguage(ShellLanguage language);
// "tr" or "en", the page's language codes; anything else has none.
std::optional<ShellLanguage> shellLanguageFromCode(const QString& code);

}  // namespace korvath
