import type { Dictionary } from '../../types';

export default {
  'invite.error.prepareFailed': 'The invite link could not be prepared.',
} satisfies Dictionary;
