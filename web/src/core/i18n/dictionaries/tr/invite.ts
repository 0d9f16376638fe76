import type { Dictionary } from '../../types';

export default {
  'invite.error.prepareFailed': 'Davet bağlantısı hazırlanamadı.',
} satisfies Dictionary;
