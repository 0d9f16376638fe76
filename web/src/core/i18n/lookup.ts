import { en } from './dictionaries/en';
import { tr } from './dictionaries/tr';
import { formattingTag } from './localePreference';
import { pluralCategory } from './plural';
import type { Dictionary, DictionaryEntry, Locale, PluralForms, TranslateParams } from './types';

function own(dictionary: Dictionary, key: string): DictionaryEntry | undefined {
  return Object.prototype.hasOwnProperty.call(dictionary, key) ? dictionary[key] : undefined;
}

function paramText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

/** Replaces every "{name}" with its parameter; a missing or null one leaves nothing behind. */
export function interpolate(text: string, params: TranslateParams = {}): string {
  return text.replace(/\{(\w+)\}/g, (_match, name: string) =>
    paramText(Object.prototype.hasOwnProperty.call(params, name) ? params[name] : undefined),
  );
}

/** The form for the count's plural category, with the count (0 when missing) written in the language. */
function pluralText(forms: PluralForms, locale: Locale, params: TranslateParams): string {
  const raw = Number(params.count ?? 0);
  const count = Number.isFinite(raw) ? raw : 0;
  const text = forms[pluralCategory(count, locale)] ?? forms.other;
  return interpolate(text, { ...params, count: count.toLocaleString(formattingTag(locale)) });
}

export interface Lookup {
  /** The entry for `key` in `locale`, else the Turkish entry, else undefined. */
  lookupEntry(locale: Locale, key: string): DictionaryEntry | undefined;
  /** Text for `key` in `locale` (Turkish fallback, then the key itself). Never throws for a missing key. */
  translateIn(locale: Locale, key: string, params?: TranslateParams): string;
}

export function createLookup(dictionaries: Record<Locale, Dictionary>): Lookup {
  const lookupEntry = (locale: Locale, key: string) => own(dictionaries[locale], key) ?? own(dictionaries.tr, key);
  return {
    lookupEntry,
    translateIn: (locale, key, params = {}) => {
      const entry = lookupEntry(locale, key);
      if (entry === undefined) return key;
      if (typeof entry === 'function') return entry(params);
      if (typeof entry === 'string') return interpolate(entry, params);
      return pluralText(entry, locale, params);
    },
  };
}

const shipped = createLookup({ en, tr });

/** Raw lookup in the shipped dictionaries; the error mapping uses it to test whether a code has a text. */
export const lookupEntry = shipped.lookupEntry;
export const translateIn = shipped.translateIn;
