/**
 * The room a reload of this window should rejoin, in per-window session storage. It also keeps
 * the user's mute and deafen, so the rejoin does not open a microphone the user had turned off.
 */
import type { VoiceScope } from '../voiceTypes';

export const VOICE_RESUME_KEY = 'korvath.voice.resume';

export interface VoiceResumeRecord {
  scope: VoiceScope;
  roomId: string;
  /** The server owning the channel; null for conversations or when unknown. */
  serverId: string | null;
  manualMute: boolean;
  deafened: boolean;
}

const session = (): Storage | null => {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
};

const nonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

export function readVoiceResume(): VoiceResumeRecord | null {
  try {
    const raw = session()?.getItem(VOICE_RESUME_KEY);
    if (!raw) return null;
    const value = JSON.parse(raw) as Record<string, unknown> | null;
    if (!value || typeof value !== 'object') return null;
    if ((value.scope !== 'channel' && value.scope !== 'conversation') || !nonBlank(value.roomId)) return null;
    return {
      scope: value.scope,
      roomId: value.roomId,
      serverId: nonBlank(value.serverId) ? value.serverId : null,
      manualMute: value.manualMute === true,
      deafened: value.deafened === true,
    };
  } catch {
    return null;
  }
}

export function writeVoiceResume(record: VoiceResumeRecord): void {
  try {
    session()?.setItem(VOICE_RESUME_KEY, JSON.stringify(record));
  } catch {
    // Without session storage a reload simply does not rejoin.
  }
}

/** Updates the kept mute and deafen of the stored record, if there is one. */
export function updateVoiceResumeIntent(manualMute: boolean, deafened: boolean): void {
  const record = readVoiceResume();
  if (record) writeVoiceResume({ ...record, manualMute, deafened });
}

export function clearVoiceResume(): void {
  try {
    session()?.removeItem(VOICE_RESUME_KEY);
  } catch {
    // Nothing stored.
  }
}
