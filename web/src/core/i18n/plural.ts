import { cachedIntl } from './intlCache';
import type { Locale } from './types';

const rulesOf = (locale: Locale): Intl.PluralRules =>
  cachedIntl('plural', locale, {}, (tag) => new Intl.PluralRules(tag));

/** The language's plural category for a count ("one" for 1 in English, ...). */
export function pluralCategory(count: number, locale: Locale): Intl.LDMLPluralRule {
  return rulesOf(locale).select(count);
}

/** Every plural category the language has; its dictionary writes one form for each. */
export function pluralCategories(locale: Locale): Intl.LDMLPluralRule[] {
  return rulesOf(locale).resolvedOptions().pluralCategories;
}
