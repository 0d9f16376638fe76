import type { Dictionary } from '../../types';

export default {
  'chat.gif.title': 'GIF’ler',
  'chat.gif.searchPlaceholder': 'KLIPY’de ara',
  'chat.gif.clearSearch': 'Aramayı temizle',
  'chat.gif.poweredBy': 'KLIPY tarafından sağlanır',
  'chat.gif.loadMore': 'Daha fazla yükle',
  'chat.gif.loading': 'Yükleniyor…',
  'chat.gif.empty': 'Sonuç yok.',
  'chat.gif.unavailable': 'GIF servisi bu kurulumda yapılandırılmamış.',
  'chat.gif.rateLimited': 'Çok hızlı arama yapıyorsunuz. Biraz bekleyip yeniden deneyin.',
  'chat.gif.loadFailed': 'GIF’ler yüklenemedi.',
  'chat.gif.fallbackAlt': 'GIF',
  'chat.gif.shortLabel': 'GIF',
} satisfies Dictionary;
