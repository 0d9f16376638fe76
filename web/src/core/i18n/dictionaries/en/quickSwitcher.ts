import type { Dictionary } from '../../types';
import { countText } from '../countText';

export default {
  'quickSwitcher.close': 'close',
  'quickSwitcher.directDmDetail': 'Direct message',
  'quickSwitcher.empty': 'No results.',
  'quickSwitcher.groupDmDetail': ({ count }) => `Group with ${countText(count, 'en-US')} members`,
  'quickSwitcher.kind.channel': 'Channel',
  'quickSwitcher.kind.conversation': 'Conversation',
  'quickSwitcher.kind.server': 'Server',
  'quickSwitcher.navigate': 'navigate',
  'quickSwitcher.open': 'open',
  'quickSwitcher.placeholder': 'Search servers, channels, conversations…',
  'quickSwitcher.unknown': 'Untitled conversation',
} satisfies Dictionary;
