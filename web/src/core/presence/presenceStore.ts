import { create } from '../store';
import type { PresencePreference, PresenceRecord } from '../api/types';
import { isPresencePreference, readStoredPreference, writeStoredPreference } from './presenceRules';

export interface PresenceFields {
  /** The chosen preference; null is automatic (follows the connection and inactivity). */
  preference: PresencePreference | null;
  customStatusText: string | null;
  customStatusEmoji: string | null;
  customStatusExpiresAt: string | null;
  /** Minutes without input before auto away; 0 turns it off. */
  autoIdleMinutes: number;
  /** The activity watcher found the user inactive. */
  isIdle: boolean;
}

export interface PresenceActions {
  /** Stores the preference (local storage too: it outlives the page). */
  setPreference(preference: PresencePreference | null): void;
  /** Takes the service's record of the own presence; its `manualStatus` becomes the preference. */
  applyServerState(record: PresenceRecord): void;
  setIdle(isIdle: boolean): void;
  setAutoIdleMinutes(minutes: number): void;
  /** The custom status as a hub event reports it (text and emoji only). */
  setCustomStatus(text: string | null, emoji: string | null): void;
  /** Sign-out: forgets the stored preference too. */
  reset(): void;
}

export type PresenceState = PresenceFields & PresenceActions;

export const DEFAULT_AUTO_IDLE_MINUTES = 10;

export const initialPresenceState = (preference: PresencePreference | null = null): PresenceFields => ({
  preference,
  customStatusText: null,
  customStatusEmoji: null,
  customStatusExpiresAt: null,
  autoIdleMinutes: DEFAULT_AUTO_IDLE_MINUTES,
  isIdle: false,
});

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export const usePresenceStore = create<PresenceState>()((set, get) => ({
  ...initialPresenceState(readStoredPreference()),

  setPreference: (preference) => {
    writeStoredPreference(preference);
    if (get().preference !== preference) set({ preference });
  },

  applyServerState: (record) => {
    const preference = isPresencePreference(record.manualStatus) ? record.manualStatus : null;
    writeStoredPreference(preference);
    const minutes = record.autoIdleMinutes;
    set({
      preference,
      customStatusText: textOrNull(record.customStatusText),
      customStatusEmoji: textOrNull(record.customStatusEmoji),
      customStatusExpiresAt: textOrNull(record.customStatusExpiresAt),
      autoIdleMinutes: typeof minutes === 'number' && Number.isFinite(minutes) ? minutes : get().autoIdleMinutes,
    });
  },

  setIdle: (isIdle) => {
    if (get().isIdle !== isIdle) set({ isIdle });
  },

  setAutoIdleMinutes: (minutes) => {
    if (get().autoIdleMinutes !== minutes) set({ autoIdleMinutes: minutes });
  },

  setCustomStatus: (text, emoji) => {
    const s = get();
    if (s.customStatusText !== text || s.customStatusEmoji !== emoji)
      set({ customStatusText: text, customStatusEmoji: emoji });
  },

  reset: () => {
    writeStoredPreference(null);
    set(initialPresenceState());
  },
}));

export const selectPresencePreference = (state: PresenceState): PresencePreference | null => state.preference;
export const selectAutoIdleMinutes = (state: PresenceState): number => state.autoIdleMinutes;
