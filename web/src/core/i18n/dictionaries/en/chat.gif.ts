import type { Dictionary } from '../../types';

export default {
  'chat.gif.title': 'GIFs',
  'chat.gif.searchPlaceholder': 'Search KLIPY',
  'chat.gif.clearSearch': 'Clear search',
  'chat.gif.poweredBy': 'Powered by KLIPY',
  'chat.gif.loadMore': 'Load more',
  'chat.gif.loading': 'Loading…',
  'chat.gif.empty': 'No results.',
  'chat.gif.unavailable': 'The GIF service is not configured on this installation.',
  'chat.gif.rateLimited': 'You are searching too fast. Wait a moment and try again.',
  'chat.gif.loadFailed': 'Could not load GIFs.',
  'chat.gif.fallbackAlt': 'GIF',
  'chat.gif.shortLabel': 'GIF',
} satisfies Dictionary;
