import type { Dictionary } from '../../types';

export default {
  'mentions.section.users': 'Kullanıcılar',
  'mentions.section.roles': 'Roller',
  'mentions.roleTypeLabel': 'Rol',
  'mentions.roleFallback': 'rol',
  'mentions.labelFallback': 'etiket',
} satisfies Dictionary;
