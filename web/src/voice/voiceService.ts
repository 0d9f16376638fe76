/**
 * The voice session service: the operations views and hub events call, and its installation
 * (hub seam, sign-out leave, settings observers, the pending-leave triggers).
 *
 *   installVoiceSession();              // once, at start
 *   await joinVoiceChannel(channelId);
 */
import { conversationApi } from '../core/api/conversationApi';
import { installVoiceService } from '../core/realtime/seams';
import { registerVoiceLeave } from '../core/session/sessionLinks';
import { setPushToTalkPressed } from './microphone/intentState';
import type { JoinOptions } from './session/voiceSession';
import { pendingLeaves } from './session/leaveQueue';
import { readVoiceResume, type VoiceResumeRecord } from './session/resumeRecord';
import { preloadRoomSounds } from './session/roomSounds';
import { runtime } from './session/runtime';
import { useSettingsStore, type SettingsState } from '../core/settings/settingsStore';
import { useVoiceStore } from './voiceStore';
import type { VoiceParticipant } from './voiceTypes';

export { readVoiceResume, type VoiceResumeRecord };

type Engine = typeof import('./session/engine');
let loadedEngine: Engine | null = null;
let engineLoad: Promise<Engine> | null = null;

/**
 * The media library and the session code around it load on the first voice operation: the app
 * starts without them, and anything that only matters inside a room does nothing before one.
 */
function engine(): Promise<Engine> {
  engineLoad ??= import('./session/engine').then((module) => (loadedEngine = module));
  return engineLoad;
}

export const joinVoiceChannel = async (channelId: string, options?: JoinOptions): Promise<void> =>
  (await engine()).joinVoiceChannel(channelId, options);
export const joinConversationVoice = async (conversationId: string, options?: JoinOptions): Promise<void> =>
  (await engine()).joinConversationVoice(conversationId, options);
export const leaveActiveVoiceSession = async (options?: { playSound?: boolean }): Promise<void> =>
  (await engine()).leaveActiveVoiceSession(options);
export const syncStageSpeakingRights = async (channelId: string): Promise<void> =>
  (await engine()).syncStageSpeakingRights(channelId);
const moveToVoiceChannel = async (channelId: string): Promise<void> => (await engine()).moveToVoiceChannel(channelId);

// Only a joined room has a microphone or remote audio to act on; a room implies a loaded engine.
export async function toggleMute(): Promise<void> {
  if (runtime.currentRoom) await loadedEngine?.toggleMute();
}
export async function toggleDeafen(): Promise<void> {
  if (runtime.currentRoom) await loadedEngine?.toggleDeafen();
}
export async function syncServerVoiceMuteState(serverId: string, muted: boolean): Promise<void> {
  if (runtime.currentRoom) await loadedEngine?.syncServerVoiceMuteState(serverId, muted);
}
export async function setPushToTalkActive(held: boolean): Promise<void> {
  if (runtime.currentRoom && loadedEngine) await loadedEngine.setPushToTalkActive(held);
  else setPushToTalkPressed(held);
}

export const leaveVoiceChannel = (): Promise<void> => leaveActiveVoiceSession();
export const leaveConversationVoice = (): Promise<void> => leaveActiveVoiceSession();

/** Rejoins the room of a reload, with the mute and deafen the user had. */
export function resumeVoiceSession(record: VoiceResumeRecord): Promise<void> {
  const carryIntent = { manualMute: record.manualMute, deafened: record.deafened };
  return record.scope === 'channel'
    ? joinVoiceChannel(record.roomId, { carryIntent })
    : joinConversationVoice(record.roomId, { carryIntent });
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
  if (state.inputGain !== previous.inputGain) runtime.currentProcessingChain?.setGain(state.inputGain);
  if (state.voiceActivationMode !== previous.voiceActivationMode && state.voiceActivationMode !== 'push-to-talk' && runtime.pushToTalkPressed) {
    setPushToTalkPressed(false);
  }
  if (runtime.currentRoom) loadedEngine?.applySettingsToRoom(state, previous);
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
