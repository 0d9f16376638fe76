import type { Dictionary } from '../../types';

export default {
  'chat.composer.fieldAria': 'Message text',
  'chat.composer.menuOpen': 'Add to message',
  'chat.composer.uploadFile': 'Upload file',
  'chat.composer.createPoll': 'Create poll',
  'chat.composer.sticker': 'Sticker',
  'chat.composer.stickers.loading': 'Loading...',
  'chat.composer.stickers.loadFailed': 'Stickers could not be loaded.',
  'chat.composer.emojiGridAria': 'Emoji',
} satisfies Dictionary;
