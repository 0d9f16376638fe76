/** An interface language. */
export type Locale = 'en' | 'tr';

/** The user's choice; `system` follows the web view's reported language. */
export type LocalePreference = 'system' | Locale;

/** Named values for "{name}" placeholders and function entries. */
export type TranslateParams = Record<string, unknown>;

/**
 * A text per plural category of the language ("one", "other", ...), picked by the `count`
 * parameter; each dictionary holds exactly its language's categories.
 */
export type PluralForms = Partial<Record<Intl.LDMLPluralRule, string>> & { other: string };

/**
 * A text with "{name}" placeholders, plural forms for a text with a count, or a function for
 * texts that need defaults or arithmetic.
 */
export type DictionaryEntry = string | PluralForms | ((params: TranslateParams) => string);

/** Dotted key (namespace first) to entry. */
export type Dictionary = Record<string, DictionaryEntry>;

export type TranslateFn = (key: string, params?: TranslateParams) => string;
