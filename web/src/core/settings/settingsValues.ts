/**
 * The values and rules of the user's settings that more than the store needs: the lists of
 * choices, the defaults, the language resolution and the volume arithmetic.
 */

export const THEMES = ['amber', 'mercan', 'zumrut', 'gece', 'mor', 'gunisigi'] as const;
export type Theme = (typeof THEMES)[number];
export const DEFAULT_THEME: Theme = 'amber';

export const PERFORMANCE_MODES = ['tam', 'dengeli', 'performans'] as const;
export type PerformanceMode = (typeof PERFORMANCE_MODES)[number];

export const SYSTEM_LOCALE_PREFERENCE = 'system';
export type LocalePreference = typeof SYSTEM_LOCALE_PREFERENCE | 'en' | 'tr';
export type InterfaceLanguage = 'en' | 'tr';

export const VOICE_ACTIVATION_MODES = ['open-mic', 'push-to-talk'] as const;
export type VoiceActivationMode = (typeof VOICE_ACTIVATION_MODES)[number];

export const DEFAULT_PUSH_TO_TALK_SHORTCUT = 'Alt+Shift+V';

export type PushToTalkRegistrationStatus = 'idle' | 'registered' | 'error' | 'unsupported';

/** Ranges of the stored levels, in percent. */
export const INPUT_GAIN_RANGE = { min: 0, max: 200, fallback: 100 } as const;
export const OUTPUT_VOLUME_RANGE = { min: 0, max: 100, fallback: 100 } as const;
export const ROOM_SOUND_EFFECTS_RANGE = { min: 0, max: 100, fallback: 50 } as const;
export const SOUNDBOARD_VOLUME_RANGE = { min: 0, max: 100, fallback: 60 } as const;
export const MEMBER_VOLUME_RANGE = { min: 0, max: 200, fallback: 100 } as const;

/** `system` follows the system language: English only for an English one, Turkish otherwise. */
export function resolveLocalePreference(
  preference: LocalePreference,
  systemLanguage: string | null | undefined,
): InterfaceLanguage {
  if (preference === 'en' || preference === 'tr') return preference;
  return (systemLanguage ?? '').trim().toLowerCase().startsWith('en') ? 'en' : 'tr';
}

/** The tag for the platform's formatters. */
export function localeTag(language: string): string {
  return language === 'tr' ? 'tr-TR' : 'en-US';
}

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** Finite: rounded and clamped; anything else: the fallback. */
export function normaliseIntegerPercent(value: unknown, range: { min: number; max: number; fallback: number }): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return range.fallback;
  return clamp(Math.round(value), range.min, range.max);
}

/** Finite: clamped (fractions kept); anything else: the fallback. */
export function normalisePercent(value: unknown, range: { min: number; max: number; fallback: number }): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return range.fallback;
  return clamp(value, range.min, range.max);
}

/** The microphone gain as a factor: 0–2, and 1 for a value that is not a finite number. */
export function inputGainFactor(inputGain: unknown): number {
  if (typeof inputGain !== 'number' || !Number.isFinite(inputGain)) return 1;
  return clamp(inputGain / 100, 0, 2);
}

export interface RemoteVolumeSettings {
  outputVolume: number;
  localMutedUsersByServer: Record<string, string[]>;
  memberVolumesByServer: Record<string, Record<string, number>>;
}

/**
 * The playback volume of a remote user (0–2 with a boosted member). In a server channel the
 * local mute and the member volume apply; in a conversation call (no server) only the output volume.
 */
export function remoteUserVolume(settings: RemoteVolumeSettings, serverId: string | null, userId: string): number {
  const output = normalisePercent(settings.outputVolume, OUTPUT_VOLUME_RANGE) / 100;
  if (serverId === null) return output;
  if (settings.localMutedUsersByServer[serverId]?.includes(userId)) return 0;
  const member = settings.memberVolumesByServer[serverId]?.[userId] ?? 100;
  return (normaliseIntegerPercent(member, MEMBER_VOLUME_RANGE) / 100) * output;
}
