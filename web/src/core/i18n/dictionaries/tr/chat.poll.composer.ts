import type { Dictionary } from '../../types';

export default {
  'chat.poll.composer.kicker': 'Anket',
  'chat.poll.composer.title': 'Yeni anket oluştur',
  'chat.poll.composer.subtitle': 'Kanalın oylaması için 2-8 seçenek ekleyin.',
  'chat.poll.composer.questionLabel': 'Soru',
  'chat.poll.composer.questionPlaceholder': 'Bu akşam ne oynayalım?',
  'chat.poll.composer.optionsLabel': 'Seçenekler',
  'chat.poll.composer.optionPlaceholder': 'Seçenek {index}',
  'chat.poll.composer.removeOption': 'Seçeneği kaldır',
  'chat.poll.composer.addOption': 'Seçenek ekle',
  'chat.poll.composer.multipleChoice': 'Birden fazla seçeneğe oy verilebilsin',
  'chat.poll.composer.durationLabel': 'Süre',
  'chat.poll.composer.duration.unlimited': 'Süre sınırı yok',
  'chat.poll.composer.duration.h1': '1 saat',
  'chat.poll.composer.duration.h4': '4 saat',
  'chat.poll.composer.duration.h8': '8 saat',
  'chat.poll.composer.duration.d1': '1 gün',
  'chat.poll.composer.duration.d3': '3 gün',
  'chat.poll.composer.duration.d7': '7 gün',
  'chat.poll.composer.create': 'Anketi gönder',
  'chat.poll.composer.creating': 'Gönderiliyor…',
} satisfies Dictionary;
