/**
 * Pure operations on participant rows. Lists are ordered by arrival and hold at most one row per
 * user: an upsert never moves other rows, and a replaced row moves to the end.
 */
import type { VoiceParticipant } from './voiceTypes';

export type ParticipantMap = Record<string, VoiceParticipant[]>;

/** Who someone is, as the service lists occupants. */
export interface OccupantFields {
  userId: string;
  displayName?: string | null;
  avatarUrl?: string | null;
}

/** A room row: unmuted, silent and not sharing unless `flags` says otherwise; the id stands in for a missing name. */
export function participantRow(
  user: OccupantFields,
  flags: Partial<Pick<VoiceParticipant, 'isMuted' | 'isSpeaking'>> = {},
): VoiceParticipant {
  return {
    userId: user.userId,
    displayName: user.displayName || user.userId,
    avatarUrl: user.avatarUrl ?? null,
    isMuted: flags.isMuted ?? false,
    isSpeaking: flags.isSpeaking ?? false,
    isScreenSharing: false,
    screenShareLabel: null,
  };
}

/** Every row entering a store is a copy that keeps each field it carries. */
export function normaliseParticipant(row: VoiceParticipant): VoiceParticipant {
  return { ...row };
}

export function normaliseParticipants(rows: readonly VoiceParticipant[]): VoiceParticipant[] {
  return rows.map(normaliseParticipant);
}

export function withoutUser(rows: readonly VoiceParticipant[], userId: string): VoiceParticipant[] {
  return rows.filter((row) => row.userId !== userId);
}

/** Replaces the user's row (moving it to the end) or appends it. */
export function upsertRow(rows: readonly VoiceParticipant[], row: VoiceParticipant): VoiceParticipant[] {
  return [...withoutUser(rows, row.userId), normaliseParticipant(row)];
}

/** Merges `patch` into the user's row in place; the same list back when the user has no row. */
export function patchRow(
  rows: readonly VoiceParticipant[],
  userId: string,
  patch: Partial<VoiceParticipant>,
): readonly VoiceParticipant[] {
  if (!rows.some((row) => row.userId === userId)) return rows;
  return rows.map((row) => (row.userId === userId ? { ...row, ...patch, userId } : row));
}

/** Applies `update` to every list of the map; the same map back when no list changed. */
export function mapEveryList(
  map: ParticipantMap,
  update: (rows: readonly VoiceParticipant[]) => readonly VoiceParticipant[],
): ParticipantMap {
  let changed = false;
  const next: ParticipantMap = {};
  for (const [id, rows] of Object.entries(map)) {
    const updated = update(rows);
    if (updated !== rows) changed = true;
    next[id] = updated as VoiceParticipant[];
  }
  return changed ? next : map;
}
