import type { VoiceActivationMode } from '../../core/settings/settingsValues';

/** Everything that decides whether the own microphone transmits. */
export interface MicrophoneIntent {
  deafened: boolean;
  manualMute: boolean;
  serverMuted: boolean;
  mode: VoiceActivationMode;
  pushToTalkPressed: boolean;
}

/** Off while deafened, muted or server-muted; with push-to-talk only while the key is held. */
export function desiredMicrophoneEnabled(intent: MicrophoneIntent): boolean {
  if (intent.deafened || intent.manualMute || intent.serverMuted) return false;
  return intent.mode === 'push-to-talk' ? intent.pushToTalkPressed : true;
}

/**
 * Push-to-talk standby: the microphone stays published (disabled between presses) so that a
 * press transmits at once, without reopening the device.
 */
export function pushToTalkStandby(intent: MicrophoneIntent): boolean {
  return intent.mode === 'push-to-talk' && !intent.deafened && !intent.manualMute && !intent.serverMuted;
}
