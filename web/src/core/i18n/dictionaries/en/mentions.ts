import type { Dictionary } from '../../types';

export default {
  'mentions.section.users': 'Users',
  'mentions.section.roles': 'Roles',
  'mentions.roleTypeLabel': 'Role',
  'mentions.roleFallback': 'role',
  'mentions.labelFallback': 'mention',
} satisfies Dictionary;
