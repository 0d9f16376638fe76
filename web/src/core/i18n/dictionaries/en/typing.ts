import type { Dictionary } from '../../types';

// No plural rules: the wording changes by key, the count is one fixed form.
export default {
  'typing.one': '{name} is typing...',
  'typing.two': '{first} and {second} are typing...',
  'typing.many': '{count} people are typing...',
} satisfies Dictionary;
