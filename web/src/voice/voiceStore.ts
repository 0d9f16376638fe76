/**
 * The settings store and the voice store. The main bundle and the soundboard both import this
 * module, so there is exactly one instance of each.
 */
export { useSettingsStore, SETTINGS_DEFAULTS, type SettingsState } from './settingsStore';
export {
  SETTINGS_STORAGE_KEY,
  SETTINGS_VERSION,
  PERSISTED_SETTINGS_DEFAULTS,
  type PersistedSettings,
} from './settingsPersistence';
export {
  THEMES,
  DEFAULT_THEME,
  PERFORMANCE_MODES,
  SYSTEM_LOCALE_PREFERENCE,
  DEFAULT_PUSH_TO_TALK_SHORTCUT,
  VOICE_ACTIVATION_MODES,
  resolveLocalePreference,
  localeTag,
  inputGainFactor,
  remoteUserVolume,
  type Theme,
  type PerformanceMode,
  type LocalePreference,
  type InterfaceLanguage,
  type VoiceActivationMode,
  type PushToTalkRegistrationStatus,
} from './settingsValues';
export {
  useVoiceStore,
  createVoiceDefaults,
  DEFAULT_SCREEN_SHARE_PREFERENCES,
  selectActiveRoomId,
  type VoiceState,
  type VoiceFields,
  type VoiceActions,
} from './voiceRoomStore';
export type {
  VoiceParticipant,
  ScreenShareEntry,
  CameraTrackEntry,
  ScreenSharePreferences,
  VoiceScope,
  ConnectionQuality,
  VoiceRoomHandle,
  MediaTrackHandle,
} from './voiceTypes';
