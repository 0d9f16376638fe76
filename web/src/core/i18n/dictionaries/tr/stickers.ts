import type { Dictionary } from '../../types';

export default {
  'stickers.pickerTitle': 'Çıkartmalar',
  'stickers.empty': 'Bu sunucuda henüz çıkartma yok.',
} satisfies Dictionary;
