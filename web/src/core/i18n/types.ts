/** An interface language. */
export type Locale = 'en' | 'tr';

/** The user's choice; `system` follows the web view's reported language. */
export type LocalePreference = 'system' | Locale;

/** Named values for "{name}" placeholders and function entries. */
export type TranslateParams = Record<string, unknown>;

/** A text with "{name}" placeholders, or a function for texts that need defaults or arithmetic. */
export type DictionaryEntry = string | ((params: TranslateParams) => string);

/** Dotted key (namespace first) to entry. */
export type Dictionary = Record<string, DictionaryEntry>;

export type TranslateFn = (key: string, params?: TranslateParams) => string;
