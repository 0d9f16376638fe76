import type { Dictionary } from '../../types';

export default {
  'session.signOut': 'Sign out',
  'session.signingOut': 'Signing out...',
} satisfies Dictionary;
