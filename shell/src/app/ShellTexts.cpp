/*
 * Holds every user-visible shell text in both languages in one compile-time table indexed by
 * ShellText, plus a process-wide current language. shellText(text) reads that language and picks
 * the matching column. setShellLanguage changes it for later lookups from any thread.
 * shellLanguageFromCode maps the page's language codes onto the enum. A static_assert ties the
 * table to the enum, so a lookup is a plain array index with no search.
 */
#include "app/ShellTexts.h"

#include <atomic>
#include <cstddef>
#include <iterator>

namespace korvath {

namespace {

// One row of the table: the id it must match, then the text in each language as static literals
// that live for the whole program.
struct Entry {
    ShellText id;
    const char* turkish;  // UTF-8
    const char* english;
};

// Ordered exactly as the ShellText enum. Adding a text means adding the enum value and the row at
// the same position; otherwise inIdOrder fails the build.
constexpr Entry kTexts[] = {
    {ShellText::TrayShowWindow, "Korvath'i Göster", "Show Korvath"},
    {ShellText::TrayChangePresence, "Durum değiştir", "Change status"},
    {ShellText::TrayPresenceOnline, "Çevrim içi", "Online"},
    {ShellText::TrayPresenceIdle, "Dışarıda", "Away"},
    {ShellText::TrayPresenceDnd, "Meşgul", "Do not disturb"},
    {ShellText::TrayPresenceOffline, "Çevrim dışı", "Offline"},
    {ShellText::TrayLogout, "Çıkış yap", "Sign out"},
    {ShellText::TrayQuit, "Uygulamayı kapat", "Quit Korvath"},
    {ShellText::TrayUpdateFailed, "Tray menüsü güncellenemedi.", "The tray menu could not be updated."},

    {ShellText::InvalidLink, "Geçersiz bağlantı.", "Invalid link."},
    {ShellText::LinkNotWeb, "Yalnızca http veya https bağlantıları açılabilir.",
     "Only http or https links can be opened."},
    {ShellText::LinkNotOpened, "Bağlantı açılamadı.", "The link could not be opened."},
    {ShellText::BrowserNotStarted, "Varsayılan tarayıcı başlatılamadı.", "The default browser could not be started."},

    {ShellText::FallbackFileName, "korvath-ek", "korvath-attachment"},
    {ShellText::InvalidFileLink, "Geçersiz dosya bağlantısı.", "Invalid file link."},
    {ShellText::FileLinkNotWeb, "Yalnızca http veya https dosyaları indirilebilir.",
     "Only http or https files can be downloaded."},
    {ShellText::SaveDialogFailed, "Kaydetme penceresi açılamadı.", "The save dialog could not be opened."},
    {ShellText::DownloadFailed, "Dosya indirilemedi.", "The file could not be downloaded."},
    {ShellText::BodyUnreadable, "Dosya verisi okunamadı.", "The file data could not be read."},
    {ShellText::WriteFailed, "Dosya diske yazılamadı.", "The file could not be written to disk."},

    {ShellText::InvalidUploadLink, "Geçersiz yükleme bağlantısı.", "Invalid upload link."},
    {ShellText::UploadLinkNotWeb, "Yalnızca http veya https yükleme bağlantıları desteklenir.",
     "Only http or https upload links are supported."},
    {ShellText::FileTypeNotAccepted, "Dosya türü yükleme isteğine eklenemedi.",
     "The file type could not be added to the upload request."},
    {ShellText::StorageUnreachable, "Dosya depolama servisine güvenli bağlantı kurulamadı.",
     "No secure connection to the file storage service could be made."},
    {ShellText::FileTooLarge, "Dosya boyutu izin verilen sınırı aşıyor.", "The file is larger than the allowed limit."},
    {ShellText::StorageNotReady, "Dosya depolama alanı hazır değil.", "The file storage is not ready."},
    {ShellText::UploadFailedWithStatus, "Dosya yüklenemedi (%1).", "The file could not be uploaded (%1)."},

    {ShellText::TransferClientUnavailable, "Yükleme istemcisi hazırlanamadı.",
     "The upload client could not be prepared."},

    {ShellText::UpdaterConfigUnreadable, "Updater yapılandırması okunamadı.",
     "The updater configuration could not be read."},
    {ShellText::UpdateCheckTimedOut, "Güncelleme kontrolü zaman aşımına uğradı.", "The update check timed out."},
    {ShellText::UpdateCheckFailed, "Güncelleme kontrolü yapılamadı.", "The update check could not be made."},
    {ShellText::UpdateLookupTimedOut, "Güncelleme bilgisi alınırken zaman aşımı oluştu.",
     "Fetching the update information timed out."},
    {ShellText::UpdateLookupFailed, "Güncelleme bilgisi alınamadı.", "The update information could not be fetched."},
    {ShellText::NoNewRelease, "Şu anda yeni bir güncelleme bulunamadı.", "No new update is available right now."},
    {ShellText::UpdateInstallFailed, "Güncelleme indirilemedi veya kurulamadı.",
     "The update could not be downloaded or installed."},

    {ShellText::AutostartComment, "Oturum açıldığında %1 sistem tepsisinde başlatılır",
     "Start %1 in the system tray after login"},

    {ShellText::DialogOk, "Tamam", "OK"},
    {ShellText::DialogCancel, "Vazgeç", "Cancel"},

    {ShellText::CloseToTrayTitle, "Korvath çalışmaya devam ediyor", "Korvath is still running"},
    {ShellText::CloseToTrayBody,
     "Pencere kapatılınca Korvath sistem tepsisinde çalışmaya devam eder. Tamamen kapatmak için tepsi simgesinin "
     "menüsünden “%1” seçeneğini kullanın.",
     "Closing the window keeps Korvath running in the system tray. To quit, choose “%1” in the tray icon's menu."},
};

// Each entry sits at its id's position, so a lookup is an index; a missing or misplaced entry
// does not build.
constexpr bool inIdOrder()
{
    // Evaluated at compile time: row i must carry the id whose numeric value is i. If the first
    // two rows were swapped, row 0 would hold id 1 and the build would stop.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].id) != i)
            return false;
    // The count check catches a table that is one row short at the end, which the position loop
    // alone would accept.
    return std::size(kTexts) == static_cast<std::size_t>(ShellText::Count);
}
// Because this holds, shellText can index by the id without any bounds or id check.
static_assert(inIdOrder(), "kTexts must list every ShellText once, in the enum's order");

// Written by the page's tray sync on the main thread, read by commands on any thread.
std::atomic<ShellLanguage> g_language = ShellLanguage::Turkish;

}  // namespace

// Precondition: `text` is a real text, not ShellText::Count or a value cast from outside the enum,
// since the index is not checked at run time.
QString shellText(ShellText text, ShellLanguage language)
{
    const Entry& entry = kTexts[static_cast<std::size_t>(text)];
    // Any language other than English selects the Turkish text.
    return QString::fromUtf8(language == ShellLanguage::English ? entry.english : entry.turkish);
}

QString shellText(ShellText text)
{
    // Reads the shared language once, so a concurrent setShellLanguage yields one whole text in
    // either language, never a mix.
    return shellText(text, shellLanguage());
}

ShellLanguage shellLanguage()
{
    // Atomic load, so a caller on any thread sees either the old or the new language.
    return g_language.load();
}

void setShellLanguage(ShellLanguage language)
{
    // Affects only later lookups; texts already returned keep their language.
    g_language.store(language);
}

std::optional<ShellLanguage> shellLanguageFromCode(const QString& code)
{
    // Exact, case-sensitive match: "TR" or "en-US" yield no language.
    if (code == QLatin1String("tr"))
        return ShellLanguage::Turkish;
    if (code == QLatin1String("en"))
        return ShellLanguage::English;
    return std::nullopt;
}

}  // namespace korvath
