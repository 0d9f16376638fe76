import type { Dictionary } from '../../types';

export default {
  'presence.online': 'Online',
  'presence.idle': 'Away',
  'presence.dnd': 'Do not disturb',
  'presence.invisible': 'Invisible',
  'presence.offline': 'Offline',
  'presence.automatic': 'Automatic',
  'presence.automatic.description': 'Follows your connection and inactivity',
  'presence.error.updateFailed': 'Status could not be updated.',
  'presence.error.autoIdleUpdateFailed': 'The auto away delay could not be saved.',
  'presence.customStatus.error.saveFailed': 'The custom status could not be saved.',
} satisfies Dictionary;
