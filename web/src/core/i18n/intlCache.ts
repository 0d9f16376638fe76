import { formattingTag } from './localePreference';
import type { Locale } from './types';

// Building Intl objects is costly; keep one per locale and option set.
const cache = new Map<string, unknown>();

export function cachedIntl<T>(kind: string, locale: Locale, options: object, build: (tag: string) => T): T {
  const id = `${kind}|${locale}|${JSON.stringify(options)}`;
  let formatter = cache.get(id) as T | undefined;
  if (formatter === undefined) {
    formatter = build(formattingTag(locale));
    cache.set(id, formatter);
  }
  return formatter;
}
