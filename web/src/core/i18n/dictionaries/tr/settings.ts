import type { Dictionary } from '../../types';

export default {
  'settings.profile.currentVersion': 'Mevcut sürüm v{version}.',
  'settings.toast.updateAlreadyCurrent': 'Zaten en güncel sürümü kullanıyorsunuz.',
  'settings.toast.updateCheckFailed': 'Güncelleme kontrolü başarısız oldu',
  'settings.toast.updateInstallFailed': 'Güncelleme kurulamadı',
  'settings.toast.updateInstallStarting': 'v{version} indiriliyor. Kurulumdan sonra uygulama yeniden başlayacak.',
  'settings.toast.updateReady': 'v{version} hazır. Şimdi indirip kurabilirsiniz.',
  'settings.toast.updaterUnavailable': 'Güncelleyici henüz yapılandırılmadı.',
  'settings.updates.fallbackSummary': 'Bu sürüm kuruluma hazır.',
  'settings.updates.publishedAt': '{date} tarihinde yayınlandı.',
} satisfies Dictionary;
