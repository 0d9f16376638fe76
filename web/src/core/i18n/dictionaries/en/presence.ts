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
  'presence.saving': 'Saving...',
  'presence.menuLabel': 'Choose your presence',
  'presence.invisible.description': 'Nobody can see you online',
  'presence.customStatus.set': 'Set a custom status',
  'presence.customStatus.edit': 'Edit custom status',
  'presence.autoIdle.title': 'Auto away',
  'presence.autoIdle.description': 'Your status switches to away on its own after this much inactivity.',
  'presence.autoIdle.off': 'Off',
  'presence.autoIdle.minutes': { one: '{count} minute', other: '{count} minutes' },
} satisfies Dictionary;
