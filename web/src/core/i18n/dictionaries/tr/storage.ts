import type { Dictionary } from '../../types';

export default {
  'storage.notReady': 'Dosya depolama alanı hazır değil.',
  'storage.tooLarge': 'Dosya boyutu izin verilen sınırı aşıyor.',
  'storage.unreachable': 'Dosya depolama servisine güvenli bağlantı kurulamadı.',
  'storage.uploadFailed': 'Dosya yüklenemedi ({status}).',
} satisfies Dictionary;
