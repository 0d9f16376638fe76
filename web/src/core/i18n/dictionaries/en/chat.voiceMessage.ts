import type { Dictionary } from '../../types';

export default {
  'chat.voiceMessage.start': 'Record voice message',
  'chat.voiceMessage.stop': 'Stop recording',
  'chat.voiceMessage.cancel': 'Cancel',
  'chat.voiceMessage.unsupported': 'Your browser does not support voice messages.',
  'chat.voiceMessage.permissionDenied': 'Microphone permission denied.',
} satisfies Dictionary;
