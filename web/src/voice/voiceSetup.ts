/**
 * Connects the voice room to the rest of the client, once at start: hub events, the leave when a
 * session ends, voice occupancy from server snapshots, settings that apply live, room sounds, and
 * the leaves an earlier page could not send.
 */
import { voiceOccupancyLoaded, type VoiceOccupancySnapshot } from '../core/community/serverSnapshotOperations';
import { addHubEvents } from '../core/realtime/events';
import { sessionEnding } from '../core/session/sessionEvents';
import { useSettingsStore } from '../core/settings/settingsStore';
import { participantRow } from './participantLists';
import { pendingLeaves } from './session/leaveQueue';
import { preloadRoomSounds } from './session/roomSounds';
import { voiceHubEvents } from './voiceHubEvents';
import { applySettingsChange, leaveVoiceRoom } from './voiceService';
import { useVoiceStore } from './voiceStore';
import type { VoiceParticipant } from './voiceTypes';

export function applyOccupancySnapshot({ voiceChannelIds, entries }: VoiceOccupancySnapshot): void {
  const rows: Record<string, VoiceParticipant[]> = {};
  for (const entry of entries) rows[entry.channelId] = (entry.participants ?? []).map((user) => participantRow(user));
  useVoiceStore.getState().setChannelParticipantsSnapshot(voiceChannelIds, rows);
}

let installed: (() => void) | null = null;

/** Returns the function that disconnects it again (tests). */
export function installVoiceSession(): () => void {
  if (installed) return installed;
  preloadRoomSounds();
  const onOnline = () => void pendingLeaves.flush();
  window.addEventListener('online', onOnline);
  const stops = [
    useSettingsStore.subscribe(applySettingsChange),
    addHubEvents(voiceHubEvents),
    voiceOccupancyLoaded.subscribe(applyOccupancySnapshot),
    // A session the service ended is not told about the room: its token no longer works.
    sessionEnding.subscribe(({ forced }) => (forced ? undefined : leaveVoiceRoom())),
  ];
  void pendingLeaves.flush();
  installed = () => {
    window.removeEventListener('online', onOnline);
    stops.forEach((stop) => stop());
    installed = null;
  };
  return installed;
}
