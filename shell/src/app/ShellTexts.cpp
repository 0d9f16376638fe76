#include "app/ShellTexts.h"

#include <cstddef>
#include <iterator>

namespace korvath {

namespace {

struct Entry {
    ShellText id;
    const char* utf8;
};

constexpr Entry kTexts[] = {
    {ShellText::TrayShowWindow, "Korvath'i Göster"},
    {ShellText::TrayChangePresence, "Durum değiştir"},
    {ShellText::TrayPresenceOnline, "Çevrim içi"},
    {ShellText::TrayPresenceIdle, "Dışarıda"},
    {ShellText::TrayPresenceDnd, "Meşgul"},
    {ShellText::TrayPresenceOffline, "Çevrim dışı"},
    {ShellText::TrayLogout, "Çıkış yap"},
    {ShellText::TrayQuit, "Uygulamayı kapat"},
    {ShellText::TrayUpdateFailed, "Tray menüsü güncellenemedi."},

    {ShellText::InvalidLink, "Geçersiz bağlantı."},
    {ShellText::LinkNotWeb, "Yalnızca http veya https bağlantıları açılabilir."},
    {ShellText::LinkNotOpened, "Bağlantı açılamadı."},
    {ShellText::BrowserNotStarted, "Varsayılan tarayıcı başlatılamadı."},

    {ShellText::FallbackFileName, "korvath-ek"},
    {ShellText::InvalidFileLink, "Geçersiz dosya bağlantısı."},
    {ShellText::FileLinkNotWeb, "Yalnızca http veya https dosyaları indirilebilir."},
    {ShellText::SaveDialogFailed, "Kaydetme penceresi açılamadı."},
    {ShellText::DownloadFailed, "Dosya indirilemedi."},
    {ShellText::BodyUnreadable, "Dosya verisi okunamadı."},
    {ShellText::WriteFailed, "Dosya diske yazılamadı."},

    {ShellText::InvalidUploadLink, "Geçersiz yükleme bağlantısı."},
    {ShellText::UploadLinkNotWeb, "Yalnızca http veya https yükleme bağlantıları desteklenir."},
    {ShellText::FileTypeNotAccepted, "Dosya türü yükleme isteğine eklenemedi."},
    {ShellText::StorageUnreachable, "Dosya depolama servisine güvenli bağlantı kurulamadı."},
    {ShellText::FileTooLarge, "Dosya boyutu izin verilen sınırı aşıyor."},
    {ShellText::StorageNotReady, "Dosya depolama alanı hazır değil."},
    {ShellText::UploadFailedWithStatus, "Dosya yüklenemedi (%1)."},

    {ShellText::TransferClientUnavailable, "Yükleme istemcisi hazırlanamadı."},

    {ShellText::UpdaterConfigUnreadable, "Updater yapılandırması okunamadı."},
    {ShellText::UpdateCheckTimedOut, "Güncelleme kontrolü zaman aşımına uğradı."},
    {ShellText::UpdateCheckFailed, "Güncelleme kontrolü yapılamadı."},
    {ShellText::UpdateLookupTimedOut, "Güncelleme bilgisi alınırken zaman aşımı oluştu."},
    {ShellText::UpdateLookupFailed, "Güncelleme bilgisi alınamadı."},
    {ShellText::NoNewRelease, "Şu anda yeni bir güncelleme bulunamadı."},
    {ShellText::UpdateInstallFailed, "Güncelleme indirilemedi veya kurulamadı."},

    {ShellText::AutostartComment, "Start %1 in the system tray after login"},
};

// Each entry sits at its id's position, so a lookup is an index; a missing or misplaced entry
// does not build.
constexpr bool inIdOrder()
{
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].id) != i)
            return false;
    return std::size(kTexts) == static_cast<std::size_t>(ShellText::Count);
}
static_assert(inIdOrder(), "kTexts must list every ShellText once, in the enum's order");

}  // namespace

QString shellText(ShellText text)
{
    return QString::fromUtf8(kTexts[static_cast<std::size_t>(text)].utf8);
}

}  // namespace korvath
