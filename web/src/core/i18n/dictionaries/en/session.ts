import type { Dictionary } from '../../types';

export default {
  'session.signedInAs': 'Signed in as {name}',
  'session.signOut': 'Sign out',
  'session.signingOut': 'Signing out...',
} satisfies Dictionary;
