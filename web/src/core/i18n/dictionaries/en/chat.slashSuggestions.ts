import type { Dictionary } from '../../types';

export default {
  'chat.slashSuggestions.title': 'Commands',
  'chat.slashSuggestions.aria': 'Slash command suggestions',
} satisfies Dictionary;
