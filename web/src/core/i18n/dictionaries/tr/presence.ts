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
} satisfies Dictionary;
