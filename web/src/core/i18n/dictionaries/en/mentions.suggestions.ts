import type { Dictionary } from '../../types';

export default {
  'mentions.suggestions.aria': 'Etiketleme önerileri',
  'mentions.suggestions.users': 'Users',
  'mentions.suggestions.roles': 'Roles',
  'mentions.suggestions.roleType': 'Role',
  'mentions.suggestions.userFallback': 'mention',
  'mentions.suggestions.roleFallback': 'role',
} satisfies Dictionary;
