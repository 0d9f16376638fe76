import type { Dictionary } from '../../types';

// Several tray labels are Turkish in both languages: the product ships them that way.
export default {
  'reactions.pill.aria': '{name} ile tepki verildi, {count} kişi',
  'reactions.pill.details': '{name} tepkisini görüntüle',
  'reactions.pill.detailsTitle': 'Kimler tepki verdi',
  'reactions.add': 'Tepki ekle',
  'reactions.picker.close': 'Close',
  'reactions.details.fallbackTitle': 'Tepki detayları',
  'reactions.details.fallbackSubtitle': 'Tepki listesi',
  'reactions.details.close': 'Close',
  'reactions.details.emojiFallback': 'Emoji',
  'reactions.details.summary': '{count} reactions',
} satisfies Dictionary;
