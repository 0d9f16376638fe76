import type { Dictionary } from '../../types';

export default {
  'mentions.suggestions.aria': 'Etiketleme önerileri',
  'mentions.suggestions.users': 'Kullanıcılar',
  'mentions.suggestions.roles': 'Roller',
  'mentions.suggestions.roleType': 'Rol',
  'mentions.suggestions.userFallback': 'etiket',
  'mentions.suggestions.roleFallback': 'rol',
} satisfies Dictionary;
