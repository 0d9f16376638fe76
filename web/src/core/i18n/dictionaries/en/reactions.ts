import type { Dictionary } from '../../types';

// Several tray labels are Turkish in both languages: the product ships them that way.
export default {
  'reactions.pill.aria': { one: 'Reacted with {name}, {count} person', other: 'Reacted with {name}, {count} people' },
  'reactions.pill.details': 'Show who reacted with {name}',
  'reactions.pill.detailsTitle': 'Who reacted',
  'reactions.add': 'Add reaction',
  'reactions.picker.close': 'Close',
  'reactions.details.fallbackTitle': 'Reaction details',
  'reactions.details.fallbackSubtitle': 'Reaction list',
  'reactions.details.close': 'Close',
  'reactions.details.emojiFallback': 'Emoji',
  'reactions.details.summary': { one: '{count} reaction', other: '{count} reactions' },
} satisfies Dictionary;
