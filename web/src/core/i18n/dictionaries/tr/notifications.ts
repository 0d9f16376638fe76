import type { Dictionary } from '../../types';

export default {
  'notifications.time.justNow': 'Az önce',
} satisfies Dictionary;
