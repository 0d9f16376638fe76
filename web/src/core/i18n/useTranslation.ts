import { useCallback, useSyncExternalStore } from 'react';
import { getCurrentLocale, getLocalePreference, setLocalePreference, subscribeLocale } from './localePreference';
import { translateIn } from './lookup';
import type { Locale, LocalePreference, TranslateFn, TranslateParams } from './types';

export interface TranslationApi {
  locale: Locale;
  localePreference: LocalePreference;
  setLocalePreference: (value: LocalePreference) => void;
  t: TranslateFn;
}

/**
 * Texts for views. Re-renders when the preference changes or the system language
 * changes (`languagechange`), so every visible text switches at once.
 */
export function useTranslation(): TranslationApi {
  const locale = useSyncExternalStore(subscribeLocale, getCurrentLocale, getCurrentLocale);
  const localePreference = useSyncExternalStore(subscribeLocale, getLocalePreference, getLocalePreference);
  const t = useCallback((key: string, params?: TranslateParams) => translateIn(locale, key, params), [locale]);
  return { locale, localePreference, setLocalePreference, t };
}
