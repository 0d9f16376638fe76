import type { Dictionary } from '../../types';

export default {
  'discover.alreadyMember': 'Zaten üyesin',
  'discover.category.all': 'Tümü',
  'discover.category.diger': 'Diğer',
  'discover.category.egitim': 'Eğitim',
  'discover.category.muzik': 'Müzik',
  'discover.category.oyun': 'Oyun',
  'discover.category.sanat': 'Sanat',
  'discover.category.topluluk': 'Topluluk',
  'discover.category.yazilim': 'Yazılım',
  'discover.empty': 'Bu filtreye uyan sunucu yok.',
  'discover.error.joinFailed': 'Sunucuya katılınamadı.',
  'discover.error.loadFailed': 'Dizin yüklenemedi.',
  'discover.join': 'Katıl',
  'discover.kicker': 'Keşfet',
  'discover.memberCount': { one: '{count} üye', other: '{count} üye' },
  'discover.searchPlaceholder': 'Sunucu ara…',
  'discover.subtitle': 'Listelenen toplulukları gez ve birine katıl.',
  'discover.title': 'Sunucuları keşfet',
} satisfies Dictionary;
