import { getCurrentLocale } from './localePreference';
import { translateIn } from './lookup';
import type { TranslateParams } from './types';

/** Text for `key` in the language active at the time of the call (for code outside views). */
export function t(key: string, params?: TranslateParams): string {
  return translateIn(getCurrentLocale(), key, params);
}
