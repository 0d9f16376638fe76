import type { Dictionary } from '../../types';

export default {
  'chat.slashSuggestions.title': 'Komutlar',
  'chat.slashSuggestions.aria': 'Eğik çizgi komutu önerileri',
} satisfies Dictionary;
