/**
 * How the settings store is kept in local storage under "korvath-settings": the record
 * `{ state, version: 1 }` holding exactly the persisted fields, the migration of older records,
 * and the mending of stored values (levels clamped to their ranges, values of the wrong kind —
 * a NaN saved as null, say — replaced by the defaults).
 */
import type { PersistStorage, StorageValue } from '../store';
import {
  DEFAULT_PUSH_TO_TALK_SHORTCUT,
  DEFAULT_THEME,
  INPUT_GAIN_RANGE,
  MEMBER_VOLUME_RANGE,
  OUTPUT_VOLUME_RANGE,
  ROOM_SOUND_EFFECTS_RANGE,
  THEMES,
  VOICE_ACTIVATION_MODES,
  normaliseIntegerPercent,
  normalisePercent,
  type LocalePreference,
  type Theme,
  type VoiceActivationMode,
} from './settingsValues';

export const SETTINGS_STORAGE_KEY = 'korvath-settings';
export const SETTINGS_VERSION = 1;

export interface PersistedSettings {
  theme: Theme;
  localePreference: LocalePreference;
  micDeviceId: string | null;
  outputDeviceId: string | null;
  noiseSuppressionEnabled: boolean;
  echoCancellationEnabled: boolean;
  autoGainControlEnabled: boolean;
  inputGain: number;
  outputVolume: number;
  roomSoundEffectsVolume: number;
  localMutedUsersByServer: Record<string, string[]>;
  memberVolumesByServer: Record<string, Record<string, number>>;
  voiceActivationMode: VoiceActivationMode;
  pushToTalkShortcut: string;
}

export const PERSISTED_SETTINGS_DEFAULTS: PersistedSettings = {
  theme: DEFAULT_THEME,
  localePreference: 'system',
  micDeviceId: null,
  outputDeviceId: null,
  noiseSuppressionEnabled: true,
  echoCancellationEnabled: true,
  autoGainControlEnabled: true,
  inputGain: 100,
  outputVolume: 100,
  roomSoundEffectsVolume: 50,
  localMutedUsersByServer: {},
  memberVolumesByServer: {},
  voiceActivationMode: 'open-mic',
  pushToTalkShortcut: DEFAULT_PUSH_TO_TALK_SHORTCUT,
};

const PERSISTED_KEYS = Object.keys(PERSISTED_SETTINGS_DEFAULTS) as Array<keyof PersistedSettings>;

/** Exactly the persisted fields of a settings state. */
export function pickPersisted(state: PersistedSettings): PersistedSettings {
  const picked = {} as Record<keyof PersistedSettings, unknown>;
  for (const key of PERSISTED_KEYS) picked[key] = state[key];
  return picked as PersistedSettings;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

const oneOf =
  <T extends string>(choices: readonly T[]) =>
  (value: unknown): value is T =>
    typeof value === 'string' && (choices as readonly string[]).includes(value);

const isBoolean = (value: unknown): value is boolean => typeof value === 'boolean';
const isDeviceId = (value: unknown): value is string | null => value === null || typeof value === 'string';

function mendMutedUsers(value: unknown): Record<string, string[]> | undefined {
  if (!isRecord(value)) return undefined;
  const mended: Record<string, string[]> = {};
  for (const [serverId, users] of Object.entries(value)) {
    if (!Array.isArray(users)) continue;
    const ids = [...new Set(users.filter((id): id is string => typeof id === 'string' && id !== ''))];
    if (ids.length > 0) mended[serverId] = ids;
  }
  return mended;
}

function mendMemberVolumes(value: unknown): Record<string, Record<string, number>> | undefined {
  if (!isRecord(value)) return undefined;
  const mended: Record<string, Record<string, number>> = {};
  for (const [serverId, volumes] of Object.entries(value)) {
    if (!isRecord(volumes)) continue;
    const entries: Record<string, number> = {};
    for (const [userId, volume] of Object.entries(volumes)) {
      const level = normaliseIntegerPercent(volume, MEMBER_VOLUME_RANGE);
      // 100 is what a missing entry means already.
      if (level !== MEMBER_VOLUME_RANGE.fallback) entries[userId] = level;
    }
    if (Object.keys(entries).length > 0) mended[serverId] = entries;
  }
  return mended;
}

/**
 * The stored members that can be used, mended where a level is out of range. A member of the
 * wrong kind is left out so that its default stands.
 */
export function mendStoredSettings(stored: unknown): Partial<PersistedSettings> {
  if (!isRecord(stored)) return {};
  const mended: Partial<PersistedSettings> = {};
  const take = <K extends keyof PersistedSettings>(
    key: K,
    valid: (value: unknown) => value is PersistedSettings[K],
  ) => {
    if (key in stored && valid(stored[key])) mended[key] = stored[key] as PersistedSettings[K];
  };
  take('theme', oneOf(THEMES));
  take('localePreference', oneOf(['system', 'en', 'tr'] as const));
  take('micDeviceId', isDeviceId);
  take('outputDeviceId', isDeviceId);
  take('noiseSuppressionEnabled', isBoolean);
  take('echoCancellationEnabled', isBoolean);
  take('autoGainControlEnabled', isBoolean);
  take('voiceActivationMode', oneOf(VOICE_ACTIVATION_MODES));
  take('pushToTalkShortcut', (value): value is string => typeof value === 'string' && value.trim() !== '');

  if ('inputGain' in stored) mended.inputGain = normalisePercent(stored.inputGain, INPUT_GAIN_RANGE);
  if ('outputVolume' in stored) mended.outputVolume = normalisePercent(stored.outputVolume, OUTPUT_VOLUME_RANGE);
  if ('roomSoundEffectsVolume' in stored) {
    mended.roomSoundEffectsVolume = normaliseIntegerPercent(stored.roomSoundEffectsVolume, ROOM_SOUND_EFFECTS_RANGE);
  }
  const muted = mendMutedUsers(stored.localMutedUsersByServer);
  if (muted) mended.localMutedUsersByServer = muted;
  const volumes = mendMemberVolumes(stored.memberVolumesByServer);
  if (volumes) mended.memberVolumesByServer = volumes;
  return mended;
}

/** A record of another version laid over the defaults; records older than 1 get automatic gain back. */
export function migrateStoredSettings(stored: unknown, version: number): PersistedSettings {
  const migrated: PersistedSettings = { ...PERSISTED_SETTINGS_DEFAULTS, ...mendStoredSettings(stored) };
  if (version < 1) migrated.autoGainControlEnabled = true;
  return migrated;
}

/** Lays the stored members over the current state, member by member (a stored map replaces the default whole). */
export function mergeStoredSettings<S extends PersistedSettings>(stored: unknown, current: S): S {
  return { ...current, ...mendStoredSettings(stored) };
}

/**
 * Local storage that never throws: an unreadable record reads as none, and a storage that cannot
 * be written leaves the settings in memory for this session.
 */
export function createSettingsStorage(
  getStorage: () => Storage = () => window.localStorage,
): PersistStorage<PersistedSettings> {
  const storage = (): Storage | null => {
    try {
      return getStorage();
    } catch {
      return null;
    }
  };
  return {
    getItem: (name) => {
      try {
        const raw = storage()?.getItem(name);
        if (!raw) return null;
        const parsed: unknown = JSON.parse(raw);
        return isRecord(parsed) ? (parsed as unknown as StorageValue<PersistedSettings>) : null;
      } catch {
        return null;
      }
    },
    setItem: (name, value) => {
      try {
        storage()?.setItem(name, JSON.stringify(value));
      } catch (error) {
        console.warn('[settings] preferences could not be saved', error);
      }
    },
    removeItem: (name) => {
      try {
        storage()?.removeItem(name);
      } catch {
        // Nothing stored that could be removed.
      }
    },
  };
}
