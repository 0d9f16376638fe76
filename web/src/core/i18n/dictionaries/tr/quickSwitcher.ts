import type { Dictionary } from '../../types';

export default {
  'quickSwitcher.close': 'kapat',
  'quickSwitcher.directDmDetail': 'Doğrudan mesaj',
  'quickSwitcher.empty': 'Sonuç yok.',
  'quickSwitcher.groupDmDetail': { one: '{count} üyeli grup', other: '{count} üyeli grup' },
  'quickSwitcher.kind.channel': 'Kanal',
  'quickSwitcher.kind.conversation': 'Sohbet',
  'quickSwitcher.kind.server': 'Sunucu',
  'quickSwitcher.navigate': 'gezin',
  'quickSwitcher.open': 'aç',
  'quickSwitcher.placeholder': 'Sunucu, kanal ve sohbet ara…',
  'quickSwitcher.unknown': 'Adsız sohbet',
} satisfies Dictionary;
