import type { Dictionary } from '../../types';

export default {
  'session.signedInAs': '{name} olarak giriş yapıldı',
  'session.signOut': 'Çıkış yap',
  'session.signingOut': 'Çıkış yapılıyor...',
} satisfies Dictionary;
