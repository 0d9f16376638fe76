import { en, enAreas } from './en';
import { tr, trAreas } from './tr';
import { areaName } from './mergeAreas';
import { pluralCategories } from '../plural';
import type { Dictionary, DictionaryEntry, Locale } from '../types';

// The client's own source (tests and the dictionaries left out), to find the keys it names.
const sources = import.meta.glob<string>(
  ['../../../**/*.{ts,tsx}', '!../../../**/*.test.{ts,tsx}', '!../../../test/**', '!./**'],
  { eager: true, query: '?raw', import: 'default' },
);

const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();
const texts = (entry: DictionaryEntry): string[] =>
  typeof entry === 'string' ? [entry] : typeof entry === 'function' ? [entry({})] : Object.values(entry);
// A plural form may spell its count out ("Bir dosya"), so there {count} is left out of the comparison.
const placeholderSets = (entry: DictionaryEntry): string[] =>
  texts(entry).map((text) =>
    placeholders(text)
      .filter((name) => typeof entry === 'string' || name !== 'count')
      .join(),
  );

// Letters English never needs; a proper noun that carries one is listed here.
const TURKISH_LETTERS = /[ğşıİçöüĞŞÇÖÜ]/;
const ENGLISH_PROPER_NOUNS: string[] = [];
// Texts that read the same in both languages: names and loan words.
const SHARED_TEXTS = new Set([
  'Emoji',
  'emoji',
  'GIF',
  'BOT',
  'Forum',
  'Unicode',
  'Korvath',
  'Vedodar Orazira',
  'Ping',
]);

describe('dictionaries', () => {
  it('hold the same keys in both languages', () => {
    const enKeys = Object.keys(en).sort();
    const trKeys = Object.keys(tr).sort();
    expect(enKeys.filter((key) => !(key in tr))).toEqual([]);
    expect(trKeys.filter((key) => !(key in en))).toEqual([]);
  });

  it('use the same placeholders and entry kinds in both languages', () => {
    const mismatches: string[] = [];
    for (const key of Object.keys(tr)) {
      const a = tr[key];
      const b = en[key];
      if (typeof a !== typeof b) mismatches.push(`${key}: text in one language, function in the other`);
      else if (typeof a !== 'function' && typeof b !== 'function') {
        const names = new Set([...placeholderSets(a), ...placeholderSets(b)]);
        if (names.size > 1) mismatches.push(`${key}: {${[...names].join('} vs {')}}`);
      }
    }
    expect(mismatches).toEqual([]);
  });

  it('have function entries that cope with missing parameters', () => {
    for (const dictionary of [en, tr]) {
      for (const [key, entry] of Object.entries(dictionary)) {
        if (typeof entry !== 'function') continue;
        const text = entry({});
        expect(text, key).not.toMatch(/undefined|null|NaN/);
        expect(text.trim(), key).not.toBe('');
      }
    }
  });

  it('write one plural form for each plural category of the language, and only for plural texts', () => {
    const dictionaries: Array<[Locale, Dictionary]> = [
      ['en', en],
      ['tr', tr],
    ];
    for (const [locale, dictionary] of dictionaries) {
      const categories = pluralCategories(locale).sort();
      for (const [key, entry] of Object.entries(dictionary)) {
        if (typeof entry !== 'object') continue;
        expect(Object.keys(entry).sort(), `${locale} ${key}`).toEqual(categories);
        expect(entry.other, `${locale} ${key}`).toContain('{count}');
      }
    }
  });

  it('hold English texts in the English dictionary', () => {
    const turkish = Object.entries(en)
      .filter(([, entry]) => texts(entry).some((text) => TURKISH_LETTERS.test(text)))
      .filter(([, entry]) => !texts(entry).some((text) => ENGLISH_PROPER_NOUNS.some((noun) => text.includes(noun))))
      .map(([key]) => key);
    expect(turkish).toEqual([]);
    // Texts of placeholders and signs only ("@{username}") have no words to translate.
    const hasWords = (text: string) => /\p{L}/u.test(text.replace(/\{\w+\}/g, ''));
    const untranslated = Object.keys(tr).filter((key) => {
      const text = tr[key];
      return typeof text === 'string' && text === en[key] && hasWords(text) && !SHARED_TEXTS.has(text);
    });
    expect(untranslated).toEqual([]);
  });

  it('have no empty texts', () => {
    for (const dictionary of [en, tr]) {
      const empty = Object.entries(dictionary).filter(([, entry]) => typeof entry === 'string' && !entry.trim());
      expect(empty).toEqual([]);
    }
  });

  it('keep each key in the area file named by its namespace, once', () => {
    for (const areas of [enAreas, trAreas] as Array<Record<string, Dictionary>>) {
      const seen = new Map<string, string>();
      for (const [path, dictionary] of Object.entries(areas)) {
        const area = areaName(path);
        for (const key of Object.keys(dictionary)) {
          expect(key.startsWith(`${area}.`), `${key} in ${path}`).toBe(true);
          expect(seen.get(key), `${key} defined twice`).toBeUndefined();
          seen.set(key, path);
        }
      }
    }
  });

  it('hold every key the source names literally, so a renamed key leaves no use behind', () => {
    const areas = [...new Set(Object.keys(enAreas).map((path) => areaName(path).split('.')[0]))].join('|');
    const literal = new RegExp(`'((?:${areas})\\.[\\w.]*\\w)'`, 'g');
    const missing: string[] = [];
    for (const [path, text] of Object.entries(sources)) {
      for (const [, key] of text.matchAll(literal)) if (!(key in en) || !(key in tr)) missing.push(`${key} in ${path}`);
    }
    expect(Object.keys(sources).length).toBeGreaterThan(100);
    expect(missing).toEqual([]);
  });

  it('quote the service error texts the client relies on', () => {
    expect(en['errors.api.auth.invalid_credentials']).toBe('The username or password is incorrect.');
    expect(en['errors.api.messages.slowmode_rate_limited']).toBe(
      'Slowmode is on. Try again in {retryAfterSeconds} seconds.',
    );
    expect(en['errors.common.network']).toBe('The server could not be reached. Check your connection and try again.');
    expect(Object.keys(tr).filter((key) => key.startsWith('errors.'))).toHaveLength(100);
  });
});
