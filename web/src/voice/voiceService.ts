/**
 * The voice session service: the operations views and hub events call, and its installation
 * (hub seam, sign-out leave, settings observers, the pending-leave triggers).
 *
 *   installVoiceSession();              // once, at start
 *   await joinVoiceChannel(channelId);
 */
import { conversationApi } from '../core/api';
import { installVoiceService } from '../core/realtime/seams';
import { registerVoiceLeave } from '../core/session/sessionLinks';
import {
  refreshMicrophonePipeline,
  setPushToTalkActive,
  syncMicrophoneEnabled,
  syncServerVoiceMuteState,
  toggleMute,
} from './microphone/microphoneControl';
import { runtime } from './session/runtime';
import { markOwnRowSilent } from './session/participantRows';
import {
  attachParticipantShareAudio,
  attachParticipantVoice,
  detachParticipantShareAudio,
  detachParticipantVoice,
  reapplyRemoteVolumes,
} from './session/remoteAudio';
import { readVoiceResume, updateVoiceResumeIntent, type VoiceResumeRecord } from './session/resumeRecord';
import { preloadRoomSounds } from './session/roomSounds';
import {
  applyOutputDevice,
  joinConversationVoice,
  joinVoiceChannel,
  leaveActiveVoiceSession,
  moveToVoiceChannel,
  pendingLeaves,
  syncStageSpeakingRights,
} from './session/voiceSession';
import { useSettingsStore, type SettingsState } from './settingsStore';
import { useVoiceStore } from './voiceRoomStore';
import type { VoiceParticipant } from './voiceTypes';

export {
  joinVoiceChannel,
  joinConversationVoice,
  leaveActiveVoiceSession,
  syncStageSpeakingRights,
  syncServerVoiceMuteState,
  toggleMute,
  setPushToTalkActive,
  readVoiceResume,
  type VoiceResumeRecord,
};

export const leaveVoiceChannel = (): Promise<void> => leaveActiveVoiceSession();
export const leaveConversationVoice = (): Promise<void> => leaveActiveVoiceSession();

/** Rejoins the room of a reload, with the mute and deafen the user had. */
export function resumeVoiceSession(record: VoiceResumeRecord): Promise<void> {
  const carryIntent = { manualMute: record.manualMute, deafened: record.deafened };
  return record.scope === 'channel'
    ? joinVoiceChannel(record.roomId, { carryIntent })
    : joinConversationVoice(record.roomId, { carryIntent });
}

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

const occupancyRow = (user: { userId: string; displayName?: string | null; avatarUrl?: string | null }): VoiceParticipant => ({
  userId: user.userId,
  displayName: user.displayName || user.userId,
  avatarUrl: user.avatarUrl ?? null,
  isMuted: false,
  isSpeaking: false,
  isScreenSharing: false,
  screenShareLabel: null,
});

export async function refreshConversationVoiceParticipants(conversationId: string): Promise<void> {
  let rows: VoiceParticipant[] = [];
  try {
    const users = await conversationApi.getVoiceParticipants(conversationId);
    rows = Array.isArray(users) ? users.map(occupancyRow) : [];
  } catch {
    rows = [];
  }
  useVoiceStore.getState().setConversationParticipantsSnapshot([conversationId], { [conversationId]: rows });
}

export function pingConversationVoice(conversationId: string): Promise<void> {
  return conversationApi.pingVoice(conversationId);
}

/** Settings that take effect during a session. */
function onSettingsChange(state: SettingsState, previous: SettingsState): void {
  const room = runtime.currentRoom;
  if (state.outputDeviceId !== previous.outputDeviceId && room) {
    void applyOutputDevice(room, state.outputDeviceId, '[voice] output device switch failed');
  }
  if (
    room &&
    (state.localMutedUsersByServer !== previous.localMutedUsersByServer ||
      state.memberVolumesByServer !== previous.memberVolumesByServer ||
      state.outputVolume !== previous.outputVolume)
  ) {
    reapplyRemoteVolumes(room);
  }
  if (state.noiseSuppressionEnabled !== previous.noiseSuppressionEnabled && room) {
    runtime.pendingMicrophonePipelineRefresh = true;
    void refreshMicrophonePipeline().catch((error: unknown) => console.warn('[voice] microphone rebuild failed', error));
  }
  if (state.inputGain !== previous.inputGain) {
    runtime.currentProcessingChain?.setGain(state.inputGain);
    if (room && state.inputGain !== 100 && !runtime.currentProcessedAudioTrack) {
      runtime.pendingMicrophonePipelineRefresh = true;
      void refreshMicrophonePipeline().catch((error: unknown) => console.warn('[voice] microphone rebuild failed', error));
    }
  }
  if (state.voiceActivationMode !== previous.voiceActivationMode) {
    if (state.voiceActivationMode !== 'push-to-talk' && runtime.pushToTalkPressed) {
      runtime.pushToTalkPressed = false;
      useVoiceStore.getState().setPushToTalkPressed(false);
    }
    if (room) void syncMicrophoneEnabled();
  }
}

let installed: (() => void) | null = null;

/** Wires the service into the app once; returns the function that unwires it (tests). */
export function installVoiceSession(): () => void {
  if (installed) return installed;
  preloadRoomSounds();
  const onOnline = () => void pendingLeaves.flush();
  window.addEventListener('online', onOnline);
  const unsubscribeSettings = useSettingsStore.subscribe(onSettingsChange);
  const uninstallSeam = installVoiceService({
    leaveVoiceChannel,
    joinVoiceChannel: moveToVoiceChannel,
    toggleMute,
    toggleDeafen,
    syncServerVoiceMuteState,
    refreshConversationVoiceParticipants,
    syncStageSpeakingRights,
    // The soundboard arrives with its own module.
    playSoundboardClip: () => undefined,
  });
  const unregisterLeave = registerVoiceLeave(leaveVoiceChannel);
  void pendingLeaves.flush();
  installed = () => {
    window.removeEventListener('online', onOnline);
    unsubscribeSettings();
    uninstallSeam();
    unregisterLeave();
    installed = null;
  };
  return installed;
}
