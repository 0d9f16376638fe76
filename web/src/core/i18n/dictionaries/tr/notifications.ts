import type { Dictionary } from '../../types';

export default {
  'notifications.time.justNow': 'Az önce',
  'notifications.openConversationFailed': 'Sohbet açılamadı. Bağlantını kontrol edip tekrar dene.',
} satisfies Dictionary;
