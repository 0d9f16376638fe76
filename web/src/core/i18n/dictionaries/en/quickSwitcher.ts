import type { Dictionary } from '../../types';

export default {
  'quickSwitcher.close': 'close',
  'quickSwitcher.directDmDetail': 'Direct message',
  'quickSwitcher.empty': 'No results.',
  'quickSwitcher.groupDmDetail': { one: 'Group with {count} member', other: 'Group with {count} members' },
  'quickSwitcher.kind.channel': 'Channel',
  'quickSwitcher.kind.conversation': 'Conversation',
  'quickSwitcher.kind.server': 'Server',
  'quickSwitcher.navigate': 'navigate',
  'quickSwitcher.open': 'open',
  'quickSwitcher.placeholder': 'Search servers, channels, conversations…',
  'quickSwitcher.unknown': 'Untitled conversation',
} satisfies Dictionary;
