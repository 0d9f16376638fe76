/**
 * The voice session service: the operations views, navigation and hub events call. The media
 * library and the session engine load with the first operation that needs them.
 *
 *   await joinVoiceChannel(channelId);
 */
import { conversationApi } from '../core/api/conversationApi';
import { setPushToTalkPressed } from './microphone/intentState';
import type { JoinOptions } from './session/voiceSession';
import { readVoiceResume, type VoiceResumeRecord } from './session/resumeRecord';
import { runtime } from './session/runtime';
import type { SettingsState } from '../core/settings/settingsStore';
import { useVoiceStore } from './voiceStore';
import { participantRow } from './participantLists';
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
/**
 * Leaves the room the user is in (a channel's or a call's); nothing without one. A room, or a join
 * on its way, means the engine has been asked for, so without that there is nothing to load.
 */
export async function leaveVoiceRoom(options?: { playSound?: boolean }): Promise<void> {
  if (!engineLoad) return;
  await (await engineLoad).leaveVoiceRoom(options);
}
export const syncStageSpeakingRights = async (channelId: string): Promise<void> =>
  (await engine()).syncStageSpeakingRights(channelId);
/** A moderator moved the user: the new room keeps the user's mute and deafen. */
export const moveToVoiceChannel = async (channelId: string): Promise<void> =>
  (await engine()).moveToVoiceChannel(channelId);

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

/** Rejoins the room of a reload, with the mute and deafen the user had. */
export function resumeVoiceSession(record: VoiceResumeRecord): Promise<void> {
  const carryIntent = { manualMute: record.manualMute, deafened: record.deafened };
  return record.scope === 'channel'
    ? joinVoiceChannel(record.roomId, { carryIntent })
    : joinConversationVoice(record.roomId, { carryIntent });
}

export async function refreshConversationVoiceParticipants(conversationId: string): Promise<void> {
  let rows: VoiceParticipant[];
  try {
    const users = await conversationApi.getVoiceParticipants(conversationId);
    rows = Array.isArray(users) ? users.map((user) => participantRow(user)) : [];
  } catch {
    rows = [];
  }
  useVoiceStore.getState().setConversationParticipantsSnapshot([conversationId], { [conversationId]: rows });
}

/** Leaves the call of this conversation; a room of something else stays joined. */
export async function leaveConversationVoice(conversationId: string): Promise<void> {
  const voice = useVoiceStore.getState();
  if (voice.activeScope === 'conversation' && voice.activeConversationId === conversationId) await leaveVoiceRoom();
}

export function pingConversationVoice(conversationId: string): Promise<void> {
  return conversationApi.pingVoice(conversationId);
}

/** Settings that take effect during a session. */
export function applySettingsChange(state: SettingsState, previous: SettingsState): void {
  if (state.inputGain !== previous.inputGain) runtime.currentProcessingChain?.setGain(state.inputGain);
  if (
    state.voiceActivationMode !== previous.voiceActivationMode &&
    state.voiceActivationMode !== 'push-to-talk' &&
    runtime.pushToTalkPressed
  ) {
    setPushToTalkPressed(false);
  }
  if (runtime.currentRoom) loadedEngine?.applySettingsToRoom(state, previous);
}
