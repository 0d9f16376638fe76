import type { Dictionary } from '../../types';

export default {
  'threads.listTitle': 'Threads',
  'threads.empty': 'No threads in this channel yet.',
  'threads.start': 'Start a thread',
} satisfies Dictionary;
