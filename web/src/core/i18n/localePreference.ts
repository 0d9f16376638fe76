/**
 * Where the interface language comes from.
 *
 * The preference itself belongs to the persisted settings store. To keep this module
 * free of that store (and of its load order), the store plugs itself in once:
 *
 *   connectLocalePreferenceSource({
 *     get: () => useSettingsStore.getState().localePreference,
 *     set: (value) => useSettingsStore.getState().setLocalePreference(value),
 *     subscribe: (onChange) =>
 *       useSettingsStore.subscribe((s, prev) => {
 *         if (s.localePreference !== prev.localePreference) onChange();
 *       }),
 *   });
 *
 * Until then an in-memory source holding `system` stands in, so translations work from
 * the first line of the bootstrap. `setLocalePreference` and `subscribeLocale` are the
 * API every other module uses; they always reach the connected source.
 */
import type { Locale, LocalePreference } from './types';

export interface LocalePreferenceSource {
  get(): LocalePreference;
  set(value: LocalePreference): void;
  /** Calls `onChange` after every change of the preference; returns the unsubscribe. */
  subscribe(onChange: () => void): () => void;
}

export const LOCALE_PREFERENCES: readonly LocalePreference[] = ['system', 'tr', 'en'];

export function isLocalePreference(value: unknown): value is LocalePreference {
  return typeof value === 'string' && (LOCALE_PREFERENCES as readonly string[]).includes(value);
}

function createMemorySource(initial: LocalePreference = 'system'): LocalePreferenceSource {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set: (next) => {
      if (next === value) return;
      value = next;
      listeners.forEach((listener) => listener());
    },
    subscribe: (onChange) => {
      listeners.add(onChange);
      return () => listeners.delete(onChange);
    },
  };
}

let source: LocalePreferenceSource = createMemorySource();
let detachSource: () => void = () => undefined;
const listeners = new Set<() => void>();

function notify(): void {
  listeners.forEach((listener) => listener());
}

function attach(next: LocalePreferenceSource): void {
  detachSource();
  source = next;
  detachSource = source.subscribe(notify);
}
attach(source);

/**
 * Makes `source` the owner of the preference (the settings store calls this once).
 * Returns a function that restores the in-memory source (tests use it).
 */
export function connectLocalePreferenceSource(next: LocalePreferenceSource): () => void {
  const before = source.get();
  attach(next);
  if (next.get() !== before) notify();
  return () => {
    if (source !== next) return;
    const current = source.get();
    attach(createMemorySource(current));
  };
}

export function getLocalePreference(): LocalePreference {
  const value = source.get();
  return isLocalePreference(value) ? value : 'system';
}

export function setLocalePreference(value: LocalePreference): void {
  if (!isLocalePreference(value)) return;
  source.set(value);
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
