import type { Dictionary } from '../../types';

export default {
  'mentions.suggestions.aria': 'Etiketleme önerileri',
} satisfies Dictionary;
