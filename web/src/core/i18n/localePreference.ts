/**
 * Where the interface language comes from: the preference in the persisted settings store
 * (`system`, `tr` or `en`), resolved against the system language when it says `system`.
 * `setLocalePreference` and `subscribeLocale` are the API every other module uses.
 */
import { useSettingsStore } from '../settings/settingsStore';
import type { Locale, LocalePreference } from './types';

export const LOCALE_PREFERENCES: readonly LocalePreference[] = ['system', 'tr', 'en'];

export function isLocalePreference(value: unknown): value is LocalePreference {
  return typeof value === 'string' && (LOCALE_PREFERENCES as readonly string[]).includes(value);
}

const listeners = new Set<() => void>();
useSettingsStore.subscribe((state, previous) => {
  if (state.localePreference !== previous.localePreference) listeners.forEach((listener) => listener());
});

export function getLocalePreference(): LocalePreference {
  const value: unknown = useSettingsStore.getState().localePreference;
  return isLocalePreference(value) ? value : 'system';
}

export function setLocalePreference(value: LocalePreference): void {
  if (!isLocalePreference(value)) return;
  useSettingsStore.getState().setLocalePreference(value);
}

/**
 * Calls `onChange` when the active language may have changed: a preference change or
 * the system's `languagechange` event.
 */
export function subscribeLocale(onChange: () => void): () => void {
  listeners.add(onChange);
  const onSystemChange = () => onChange();
  if (typeof window !== 'undefined') window.addEventListener('languagechange', onSystemChange);
  return () => {
    listeners.delete(onChange);
    if (typeof window !== 'undefined') window.removeEventListener('languagechange', onSystemChange);
  };
}

/** The web view's reported language, or undefined. */
export function systemLanguage(): string | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator.language;
}

/** English only for an English system language; Turkish is the base for everything else. */
export function resolveLocale(preference: LocalePreference, system: string | undefined): Locale {
  if (preference === 'en' || preference === 'tr') return preference;
  return (system ?? '').trim().toLowerCase().startsWith('en') ? 'en' : 'tr';
}

/** The language texts and formats use right now. */
export function getCurrentLocale(): Locale {
  return resolveLocale(getLocalePreference(), systemLanguage());
}

/** The tag handed to the platform's Intl formatters. */
export function formattingTag(locale: Locale): string {
  return locale === 'en' ? 'en-US' : 'tr-TR';
}
