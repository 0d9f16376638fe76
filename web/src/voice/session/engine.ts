/**
 * Everything in a voice session that needs the media library. The app loads this module on the
 * first voice operation (see voiceService), so starting the app never pays for it.
 */
import type { SettingsState } from '../../core/settings/settingsStore';
import { useVoiceStore } from '../voiceStore';
import { refreshMicrophonePipeline, syncMicrophoneEnabled } from '../microphone/microphoneControl';
import { markOwnRowSilent } from './participantRows';
import {
  attachParticipantShareAudio,
  attachParticipantVoice,
  detachParticipantShareAudio,
  detachParticipantVoice,
  reapplyRemoteVolumes,
} from './remoteAudio';
import { updateVoiceResumeIntent } from './resumeRecord';
import { runtime } from './runtime';
import { applyOutputDevice } from './voiceSession';

export {
  joinConversationVoice,
  joinVoiceChannel,
  leaveVoiceRoom,
  moveToVoiceChannel,
  syncStageSpeakingRights,
} from './voiceSession';
export {
  setPushToTalkActive,
  syncMicrophoneEnabled,
  syncServerVoiceMuteState,
  toggleMute,
} from '../microphone/microphoneControl';

export async function toggleDeafen(): Promise<void> {
  const room = runtime.currentRoom;
  if (!room) return;
  const voice = useVoiceStore.getState();
  const deafened = !voice.isDeafened;
  voice.setDeafened(deafened);
  if (deafened) markOwnRowSilent(room.localParticipant.identity);
  updateVoiceResumeIntent(runtime.manualMutePreference, deafened);
  await syncMicrophoneEnabled();
  for (const participant of room.remoteParticipants.values()) {
    if (deafened) {
      detachParticipantVoice(participant);
      detachParticipantShareAudio(participant);
    } else {
      attachParticipantVoice(participant);
      attachParticipantShareAudio(participant);
    }
  }
}

/** Settings that take effect in the joined room. */
export function applySettingsToRoom(state: SettingsState, previous: SettingsState): void {
  const room = runtime.currentRoom;
  if (!room) return;
  if (state.outputDeviceId !== previous.outputDeviceId) {
    void applyOutputDevice(room, state.outputDeviceId, '[voice] output device switch failed');
  }
  if (
    state.localMutedUsersByServer !== previous.localMutedUsersByServer ||
    state.memberVolumesByServer !== previous.memberVolumesByServer ||
    state.outputVolume !== previous.outputVolume
  ) {
    reapplyRemoteVolumes(room);
  }
  const rebuild =
    state.noiseSuppressionEnabled !== previous.noiseSuppressionEnabled ||
    (state.inputGain !== previous.inputGain && state.inputGain !== 100 && !runtime.currentProcessedAudioTrack);
  if (rebuild) {
    runtime.pendingMicrophonePipelineRefresh = true;
    void refreshMicrophonePipeline().catch((error: unknown) =>
      console.warn('[voice] microphone rebuild failed', error),
    );
  }
  if (state.voiceActivationMode !== previous.voiceActivationMode) void syncMicrophoneEnabled();
}
