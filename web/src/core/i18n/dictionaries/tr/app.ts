import type { Dictionary } from '../../types';

export default {
  'app.handoff.failed': 'Masaüstü oturum aktarımı tamamlanamadı',
  'app.invite.accepted': 'Davet kabul edildi',
  'app.invite.alreadyOpened': 'Bu sunucuda zaten bulunuyordunuz, bu yüzden doğrudan açıldı',
  'app.invite.openFailed': 'Davet bağlantısı açılamadı',
  'app.window.maximize': 'Büyüt',
  'app.window.minimize': 'Küçült',
  'app.window.restore': 'Eski boyuta getir',
  'app.updater.deepLinkFailed': 'Masaüstü bağlantıları başlatılamadı. Uygulamayı yeniden açmayı deneyin.',
  'app.updater.downloadFailed': 'Güncelleme indirilirken bir sorun oluştu. Lütfen tekrar deneyin.',
  'app.updater.downloadProgress': '{downloaded} indirildi',
  'app.updater.downloadProgressWithTotal': '{downloaded} / {total} indirildi',
  'app.updater.downloading': 'Güncelleme indiriliyor...',
  'app.updater.errorTitle': 'Güncelleme tamamlanamadı',
  'app.updater.finishing': 'Kurulum tamamlanıyor. Uygulama birazdan yeniden başlayacak.',
  'app.updater.installingTitle': ({ version }) =>
    version ? `Korvath güncelleniyor · v${version}` : 'Korvath güncelleniyor',
  'app.updater.metaChecking': 'Güncelleme servisi kontrol ediliyor',
  'app.updater.metaError': 'Yeni sürüm zorunlu olduğu için devam etmeden önce yeniden denenmesi gerekiyor.',
  'app.updater.metaPreparing': 'İndirme ilerlemesi hazırlanıyor',
  'app.updater.metaProgress': '%{value} tamamlandı',
  'app.updater.prepareTitle': 'Korvath hazırlanıyor',
  'app.updater.skip': 'Atla ve uygulamaya devam et',
  'app.updater.startupChecking': 'Yeni sürüm kontrol ediliyor...',
  'app.updater.updateFound': 'Yeni bir sürüm bulundu. İndirme başlıyor...',
} satisfies Dictionary;
