import type { Dictionary } from '../../types';

export default {
  'session.signOut': 'Çıkış yap',
  'session.signingOut': 'Çıkış yapılıyor...',
} satisfies Dictionary;
