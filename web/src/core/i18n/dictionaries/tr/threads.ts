import type { Dictionary } from '../../types';

export default {
  'threads.listTitle': 'Alt başlıklar',
  'threads.empty': 'Bu kanalda henüz alt başlık yok.',
  'threads.start': 'Alt başlık başlat',
} satisfies Dictionary;
