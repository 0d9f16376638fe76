import type { Dictionary } from '../../types';

export default {
  'signalr.voicePingInvite': '{actor} seni {label} için sesli sohbete davet ediyor',
  'signalr.voicePingDefaultLabel': 'sesli sohbet',
  'signalr.voiceMoveFailed': 'Ses kanalı değiştirilemedi.',
} satisfies Dictionary;
