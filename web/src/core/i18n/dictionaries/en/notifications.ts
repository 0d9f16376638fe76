import type { Dictionary } from '../../types';

export default {
  'notifications.time.justNow': 'Just now',
  'notifications.openConversationFailed': 'Could not open the conversation. Check your connection and try again.',
} satisfies Dictionary;
