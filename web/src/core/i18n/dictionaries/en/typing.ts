import type { Dictionary } from '../../types';

// The wording changes by key for one and two names; from three on it is a count.
export default {
  'typing.one': '{name} is typing...',
  'typing.two': '{first} and {second} are typing...',
  'typing.many': { one: '{count} person is typing...', other: '{count} people are typing...' },
} satisfies Dictionary;
