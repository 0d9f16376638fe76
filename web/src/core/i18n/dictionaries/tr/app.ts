import type { Dictionary } from '../../types';

export default {
  'app.handoff.failed': 'Masaüstü oturum aktarımı tamamlanamadı',
  'app.invite.accepted': 'Davet kabul edildi',
  'app.invite.alreadyOpened': 'Bu sunucuda zaten bulunuyordunuz, bu yüzden doğrudan açıldı',
  'app.invite.openFailed': 'Davet bağlantısı açılamadı',
  'app.updater.deepLinkFailed': 'Masaüstü bağlantıları başlatılamadı. Uygulamayı yeniden açmayı deneyin.',
} satisfies Dictionary;
