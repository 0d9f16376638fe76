/**
 * The user's own microphone intent (manual mute, deafen, push-to-talk) as the session keeps it.
 * Plain state, without the media library: the start-up resume sets it before any room exists.
 */
import { runtime } from '../session/runtime';
import { useVoiceStore } from '../voiceStore';

/** On leave, failed join and lost connection. */
export function resetMicrophoneIntent(): void {
  runtime.manualMutePreference = false;
  runtime.pushToTalkPressed = false;
  runtime.pendingMicrophoneEnabledSync = false;
  runtime.currentAppliedMicrophoneEnabled = null;
  useVoiceStore.getState().setManualMutePreference(false);
  useVoiceStore.getState().setPushToTalkPressed(false);
}

/** Restores a carried-over intent (a join the user did not start keeps mute and deafen). */
export function restoreMicrophoneIntent(manualMute: boolean, deafened: boolean): void {
  runtime.manualMutePreference = manualMute;
  useVoiceStore.getState().setManualMutePreference(manualMute);
  useVoiceStore.getState().setDeafened(deafened);
}

/** Whether the push-to-talk key is held; the session applies it to the microphone when joined. */
export function setPushToTalkPressed(held: boolean): void {
  runtime.pushToTalkPressed = held;
  useVoiceStore.getState().setPushToTalkPressed(held);
}
