import { create, persist } from '../store';
import {
  PERSISTED_SETTINGS_DEFAULTS,
  SETTINGS_STORAGE_KEY,
  SETTINGS_VERSION,
  createSettingsStorage,
  mergeStoredSettings,
  migrateStoredSettings,
  pickPersisted,
  type PersistedSettings,
} from './settingsPersistence';
import {
  MEMBER_VOLUME_RANGE,
  ROOM_SOUND_EFFECTS_RANGE,
  SOUNDBOARD_VOLUME_RANGE,
  normaliseIntegerPercent,
  type LocalePreference,
  type PerformanceMode,
  type PushToTalkRegistrationStatus,
  type Theme,
  type VoiceActivationMode,
} from './settingsValues';

export interface SettingsState extends PersistedSettings {
  /** Amount of animation; starts at `tam` on every launch. */
  performanceMode: PerformanceMode;
  /** Soundboard clip volume, integer percent 0–100. */
  soundboardVolume: number;
  /** Whether soundboard clips are played. */
  soundboardEnabled: boolean;
  /** State of the push-to-talk global shortcut registration. */
  pushToTalkRegistrationStatus: PushToTalkRegistrationStatus;
  /** Message of the last failed registration. */
  pushToTalkRegistrationError: string | null;

  setTheme(theme: Theme): void;
  setPerformanceMode(mode: PerformanceMode): void;
  setLocalePreference(preference: LocalePreference): void;
  setMicDeviceId(id: string | null): void;
  setOutputDeviceId(id: string | null): void;
  setNoiseSuppressionEnabled(enabled: boolean): void;
  setEchoCancellationEnabled(enabled: boolean): void;
  setAutoGainControlEnabled(enabled: boolean): void;
  /** Stored as given; the control offers 0–200. */
  setInputGain(gain: number): void;
  /** Stored as given; the control offers 0–100. */
  setOutputVolume(volume: number): void;
  setSoundboardVolume(volume: number): void;
  setSoundboardEnabled(enabled: boolean): void;
  setRoomSoundEffectsVolume(volume: number): void;
  setMemberLocallyMuted(serverId: string, userId: string, muted: boolean): void;
  setMemberVolume(serverId: string, userId: string, volume: number): void;
  setVoiceActivationMode(mode: VoiceActivationMode): void;
  setPushToTalkShortcut(accelerator: string): void;
  setPushToTalkRegistrationState(status: PushToTalkRegistrationStatus, error?: string | null): void;
}

type SettingsFields = Omit<
  SettingsState,
  {
    [K in keyof SettingsState]: SettingsState[K] extends (...args: never[]) => unknown ? K : never;
  }[keyof SettingsState]
>;

export const SETTINGS_DEFAULTS: SettingsFields = {
  ...PERSISTED_SETTINGS_DEFAULTS,
  performanceMode: 'tam',
  soundboardVolume: 60,
  soundboardEnabled: true,
  pushToTalkRegistrationStatus: 'idle',
  pushToTalkRegistrationError: null,
};

/** A copy of `map` without `key`. */
function without<V>(map: Record<string, V>, key: string): Record<string, V> {
  const next = { ...map };
  delete next[key];
  return next;
}

export const useSettingsStore = create<SettingsState>()(
  persist(
    (set, get) => {
      /** Sets one field, and nothing at all when the value is already there. */
      const setField = <K extends keyof SettingsFields>(key: K, value: SettingsFields[K]) => {
        if (Object.is(get()[key], value)) return;
        set({ [key]: value } as Pick<SettingsState, K>);
      };

      return {
        ...SETTINGS_DEFAULTS,

        setTheme: (theme) => setField('theme', theme),
        setPerformanceMode: (mode) => setField('performanceMode', mode),
        setLocalePreference: (preference) => setField('localePreference', preference),
        setMicDeviceId: (id) => setField('micDeviceId', id),
        setOutputDeviceId: (id) => setField('outputDeviceId', id),
        setNoiseSuppressionEnabled: (enabled) => setField('noiseSuppressionEnabled', enabled),
        setEchoCancellationEnabled: (enabled) => setField('echoCancellationEnabled', enabled),
        setAutoGainControlEnabled: (enabled) => setField('autoGainControlEnabled', enabled),
        setInputGain: (gain) => setField('inputGain', gain),
        setOutputVolume: (volume) => setField('outputVolume', volume),
        setSoundboardVolume: (volume) =>
          setField(
            'soundboardVolume',
            normaliseIntegerPercent(volume, { ...SOUNDBOARD_VOLUME_RANGE, fallback: get().soundboardVolume }),
          ),
        setSoundboardEnabled: (enabled) => setField('soundboardEnabled', enabled),
        setRoomSoundEffectsVolume: (volume) =>
          setField('roomSoundEffectsVolume', normaliseIntegerPercent(volume, ROOM_SOUND_EFFECTS_RANGE)),

        setMemberLocallyMuted: (serverId, userId, muted) => {
          const all = get().localMutedUsersByServer;
          const current = all[serverId] ?? [];
          const present = current.includes(userId);
          if (muted === present) return;
          const next = muted ? [...current, userId] : current.filter((id) => id !== userId);
          set({ localMutedUsersByServer: next.length > 0 ? { ...all, [serverId]: next } : without(all, serverId) });
        },

        setMemberVolume: (serverId, userId, volume) => {
          const level = normaliseIntegerPercent(volume, MEMBER_VOLUME_RANGE);
          const all = get().memberVolumesByServer;
          const current = all[serverId] ?? {};
          if (level === MEMBER_VOLUME_RANGE.fallback ? !(userId in current) : current[userId] === level) return;
          const nextServer =
            level === MEMBER_VOLUME_RANGE.fallback ? without(current, userId) : { ...current, [userId]: level };
          set({
            memberVolumesByServer:
              Object.keys(nextServer).length > 0 ? { ...all, [serverId]: nextServer } : without(all, serverId),
          });
        },

        setVoiceActivationMode: (mode) => setField('voiceActivationMode', mode),
        setPushToTalkShortcut: (accelerator) => setField('pushToTalkShortcut', accelerator),
        setPushToTalkRegistrationState: (status, error = null) => {
          const state = get();
          if (state.pushToTalkRegistrationStatus === status && state.pushToTalkRegistrationError === error) return;
          set({ pushToTalkRegistrationStatus: status, pushToTalkRegistrationError: error });
        },
      };
    },
    {
      name: SETTINGS_STORAGE_KEY,
      version: SETTINGS_VERSION,
      storage: createSettingsStorage(),
      partialize: (state) => pickPersisted(state),
      migrate: (stored, version) => migrateStoredSettings(stored, version) as unknown as SettingsState,
      merge: (stored, current) => mergeStoredSettings(stored, current),
    },
  ),
);
