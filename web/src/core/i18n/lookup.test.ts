import { createLookup, interpolate } from './lookup';

const { translateIn, lookupEntry } = createLookup({
  tr: {
    'a.both': 'Türkçe',
    'a.onlyTurkish': 'Yalnız Türkçe',
    'a.count': ({ count }) => `${Number(count ?? 0) * 2} kat`,
    'a.files': { one: '{count} dosya', other: '{count} dosya' },
  },
  en: {
    'a.both': 'English {name}',
    'a.count': ({ count }) => `${Number(count ?? 0) * 2} times`,
    'a.files': { one: '{count} file in {name}', other: '{count} files in {name}' },
  },
});

describe('lookup', () => {
  it.each([
    ['en', 'a.both', 'English '],
    ['tr', 'a.both', 'Türkçe'],
    ['en', 'a.onlyTurkish', 'Yalnız Türkçe'],
    ['en', 'a.missing', 'a.missing'],
    ['tr', 'a.missing', 'a.missing'],
    ['en', 'toString', 'toString'],
  ] as const)('%s %s -> %s', (locale, key, text) => {
    expect(translateIn(locale, key)).toBe(text);
  });

  it('calls function entries with the parameters and lets them default', () => {
    expect(translateIn('en', 'a.count', { count: 4 })).toBe('8 times');
    expect(translateIn('tr', 'a.count')).toBe('0 kat');
  });

  it('tells whether a key exists, with the Turkish fallback', () => {
    expect(lookupEntry('en', 'a.onlyTurkish')).toBe('Yalnız Türkçe');
    expect(lookupEntry('en', 'a.missing')).toBeUndefined();
  });
});

describe('plural texts', () => {
  it.each([
    ['en', 1, '1 file in x'],
    ['en', 0, '0 files in x'],
    ['en', 2, '2 files in x'],
    ['en', 1.5, '1.5 files in x'],
    ['en', 1234, '1,234 files in x'],
    ['en', '1', '1 file in x'],
    ['en', undefined, '0 files in x'],
    ['en', 'many', '0 files in x'],
    ['tr', 1, '1 dosya'],
    ['tr', 1234, '1.234 dosya'],
  ] as const)('%s %s -> %s', (locale, count, text) => {
    expect(translateIn(locale, 'a.files', { count, name: 'x' })).toBe(text);
  });
});

describe('interpolate', () => {
  it.each([
    ['Try again in {retryAfterSeconds} seconds.', { retryAfterSeconds: 12 }, 'Try again in 12 seconds.'],
    ['Try again in {retryAfterSeconds} seconds.', {}, 'Try again in  seconds.'],
    ['{a}-{a}', { a: null }, '-'],
    ['{a} {b}', { a: 0, b: false }, '0 false'],
    ['{not a name} {x.y}', { x: 1 }, '{not a name} {x.y}'],
    ['{constructor}', {}, ''],
  ])('%s', (text, params, expected) => {
    expect(interpolate(text, params)).toBe(expected);
  });
});
