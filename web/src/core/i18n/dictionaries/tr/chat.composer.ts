import type { Dictionary } from '../../types';

export default {
  'chat.composer.fieldAria': 'Mesaj metni',
  'chat.composer.menuOpen': 'Mesaja ekle',
  'chat.composer.uploadFile': 'Dosya yükle',
  'chat.composer.createPoll': 'Anket oluştur',
  'chat.composer.sticker': 'Çıkartma',
  'chat.composer.stickers.loading': 'Yükleniyor...',
  'chat.composer.stickers.loadFailed': 'Çıkartmalar yüklenemedi.',
  'chat.composer.emojiGridAria': 'Emoji',
} satisfies Dictionary;
