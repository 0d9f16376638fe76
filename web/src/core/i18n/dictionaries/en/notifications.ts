import type { Dictionary } from '../../types';

export default {
  'notifications.time.justNow': 'Just now',
} satisfies Dictionary;
