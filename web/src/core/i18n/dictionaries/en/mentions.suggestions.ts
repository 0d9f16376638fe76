import type { Dictionary } from '../../types';

export default {
  'mentions.suggestions.aria': 'Mention suggestions',
} satisfies Dictionary;
