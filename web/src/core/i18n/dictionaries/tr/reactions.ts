import type { Dictionary } from '../../types';

export default {
  'reactions.pill.aria': {
    one: '{name} ile tepki verildi, {count} kişi',
    other: '{name} ile tepki verildi, {count} kişi',
  },
  'reactions.pill.details': '{name} tepkisini görüntüle',
  'reactions.pill.detailsTitle': 'Kimler tepki verdi',
  'reactions.add': 'Tepki ekle',
  'reactions.picker.close': 'Kapat',
  'reactions.details.fallbackTitle': 'Tepki detayları',
  'reactions.details.fallbackSubtitle': 'Tepki listesi',
  'reactions.details.close': 'Kapat',
  'reactions.details.emojiFallback': 'Emoji',
  'reactions.details.summary': { one: '{count} tepki', other: '{count} tepki' },
} satisfies Dictionary;
