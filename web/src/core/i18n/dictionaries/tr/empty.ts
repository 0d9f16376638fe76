import type { Dictionary } from '../../types';

export default {
  'empty.addServer': 'Sunucu ekle',
  'empty.body': 'Akışı başlatmak için yeni bir sunucu oluştur ya da bir davet koduyla mevcut bir topluluğa katıl.',
  'empty.kicker': 'Görev güvertesi',
  'empty.title': 'Henüz bir çalışma alanın yok',
} satisfies Dictionary;
