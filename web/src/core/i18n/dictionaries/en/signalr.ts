import type { Dictionary } from '../../types';

export default {
  'signalr.voicePingInvite': '{actor} is inviting you to voice chat for {label}',
  'signalr.voicePingDefaultLabel': 'voice chat',
  'signalr.voiceMoveFailed': 'The voice channel could not be changed.',
} satisfies Dictionary;
