import type { Dictionary } from '../../types';

// No plural rules: the wording changes by key, the count is one fixed form.
export default {
  'typing.one': '{name} yazıyor...',
  'typing.two': '{first} ve {second} yazıyor...',
  'typing.many': '{count} kişi yazıyor...',
} satisfies Dictionary;
