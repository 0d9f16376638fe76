import { formattingTag } from './localePreference';
import type { Locale } from './types';

const rules = new Map<Locale, Intl.PluralRules>();

function rulesOf(locale: Locale): Intl.PluralRules {
  let found = rules.get(locale);
  if (!found) {
    found = new Intl.PluralRules(formattingTag(locale));
    rules.set(locale, found);
  }
  return found;
}

/** The language's plural category for a count ("one" for 1 in English, ...). */
export function pluralCategory(count: number, locale: Locale): Intl.LDMLPluralRule {
  return rulesOf(locale).select(count);
}

/** Every plural category the language has; its dictionary writes one form for each. */
export function pluralCategories(locale: Locale): Intl.LDMLPluralRule[] {
  return rulesOf(locale).resolvedOptions().pluralCategories;
}
