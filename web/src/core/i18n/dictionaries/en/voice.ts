import type { Dictionary } from '../../types';

export default {
  'voice.service.channelJoinFailed': 'The voice channel could not be joined.',
  'voice.service.conversationJoinFailed': 'The voice chat could not be joined.',
  'voice.service.joinMicFailed':
    'You joined the voice channel, but the microphone could not be enabled. On Windows, check desktop app microphone access in system privacy settings.',
  'voice.service.joinNoSpeak': 'You joined the voice channel. You do not have permission to speak in this channel.',
  'voice.service.noSpeakPermission':
    'You do not have permission to speak in this channel. You can remain in listen-only mode.',
  'voice.service.outputDeviceFailed':
    'The selected audio output device could not be applied; using the default device.',
  'voice.service.serverMutedBlocked':
    'You are server-muted in this server. You can listen, but you cannot turn on the microphone.',
  'voice.service.serverMutedStillListening': 'You are server-muted in this server. You can keep listening.',
  'voice.service.noMicrophone': 'No microphone found — you can listen; others cannot hear you.',
  'voice.service.connectionLost': 'The connection to the voice channel was lost.',
  'voice.dock.mute': 'Mute microphone',
  'voice.dock.unmute': 'Unmute microphone',
  'voice.dock.deafen': 'Deafen',
  'voice.dock.undeafen': 'Undeafen',
  'voice.dock.leave': 'Leave voice channel',
  'voice.dock.microphoneUnavailable': 'Microphone unavailable',
  'voice.location.unnamedCall': 'Voice chat',
  'voice.dock.controls': 'Voice controls',
} satisfies Dictionary;
