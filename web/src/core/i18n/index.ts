/**
 * Localization: two dictionaries (English, Turkish) with one dotted key scheme.
 *
 * - Views: `const { t, locale } = useTranslation();` then `t('common.cancel')`.
 * - Other code: `t('errors.common.unexpected', { ... })` reads the language at call time.
 * - A key missing in English falls back to Turkish, then to the key itself.
 * - "{name}" placeholders are filled from the parameters (missing -> empty).
 * - A count meeting a noun is a plural entry, one text per plural category of the language
 *   (`{ one: '{count} file', other: '{count} files' }`), picked by `count` through
 *   Intl.PluralRules; the count is written in the language's digits (missing -> 0).
 * - Times, dates and numbers go through the helpers below (`formatTime` is every view's clock).
 * - Adding texts: create `dictionaries/en/<area>.ts` and `dictionaries/tr/<area>.ts`
 *   with a default export of `{ '<area>.someKey': '...' }`; both languages must hold
 *   the same keys and placeholders (checked by the tests). No index needs editing.
 * - The preference is owned by the settings store: see `localePreference.ts`.
 */
export type { Dictionary, DictionaryEntry, Locale, LocalePreference, TranslateFn, TranslateParams } from './types';
export {
  formattingTag,
  getCurrentLocale,
  getLocalePreference,
  isLocalePreference,
  LOCALE_PREFERENCES,
  resolveLocale,
  setLocalePreference,
  subscribeLocale,
} from './localePreference';
export { interpolate, lookupEntry, translateIn } from './lookup';
export { t } from './translate';
export { useTranslation, type TranslationApi } from './useTranslation';
export {
  compareText,
  formatDateTime,
  formatLongDate,
  formatNumber,
  formatRelativeTime,
  formatTime,
  toLocaleLower,
  type DateInput,
} from './format';
