import type { Dictionary } from '../../types';

// The wording changes by key for one and two names; from three on it is a count.
export default {
  'typing.one': '{name} yazıyor...',
  'typing.two': '{first} ve {second} yazıyor...',
  'typing.many': { one: '{count} kişi yazıyor...', other: '{count} kişi yazıyor...' },
} satisfies Dictionary;
