import type { Dictionary } from '../../types';
import { countText } from '../countText';

export default {
  'quickSwitcher.close': 'kapat',
  'quickSwitcher.directDmDetail': 'Doğrudan mesaj',
  'quickSwitcher.empty': 'Sonuç yok.',
  'quickSwitcher.groupDmDetail': ({ count }) => `${countText(count, 'tr-TR')} üyeli grup`,
  'quickSwitcher.kind.channel': 'Kanal',
  'quickSwitcher.kind.conversation': 'Sohbet',
  'quickSwitcher.kind.server': 'Sunucu',
  'quickSwitcher.navigate': 'gezin',
  'quickSwitcher.open': 'aç',
  'quickSwitcher.placeholder': 'Sunucu, kanal ve sohbet ara…',
  'quickSwitcher.unknown': 'Adsız sohbet',
} satisfies Dictionary;
