import type { Dictionary } from '../../types';

export default {
  'stickers.pickerTitle': 'Stickers',
  'stickers.empty': 'No stickers on this server yet.',
} satisfies Dictionary;
