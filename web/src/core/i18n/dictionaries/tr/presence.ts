import type { Dictionary } from '../../types';

export default {
  'presence.online': 'Çevrim içi',
  'presence.idle': 'Uzakta',
  'presence.dnd': 'Rahatsız etmeyin',
  'presence.invisible': 'Görünmez',
  'presence.offline': 'Çevrim dışı',
  'presence.automatic': 'Otomatik',
  'presence.automatic.description': 'Bağlantını ve hareketsizliğini izler',
  'presence.error.updateFailed': 'Durum güncellenemedi.',
  'presence.error.autoIdleUpdateFailed': 'Otomatik uzakta süresi kaydedilemedi.',
  'presence.customStatus.error.saveFailed': 'Özel durum kaydedilemedi.',
  'presence.saving': 'Kaydediliyor...',
  'presence.menuLabel': 'Durumunu seç',
  'presence.invisible.description': 'Kimse seni çevrim içi göremez',
  'presence.customStatus.set': 'Özel durum belirle',
  'presence.customStatus.edit': 'Özel durumu düzenle',
  'presence.autoIdle.title': 'Otomatik uzakta',
  'presence.autoIdle.description': 'Bu kadar hareketsizlikten sonra durumun kendiliğinden uzakta olur.',
  'presence.autoIdle.off': 'Kapalı',
  'presence.autoIdle.minutes': { one: '{count} dakika', other: '{count} dakika' },
} satisfies Dictionary;
