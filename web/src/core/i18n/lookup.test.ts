import { createLookup, interpolate } from './lookup';

const { translateIn, lookupEntry } = createLookup({
  tr: {
    'a.both': 'Türkçe',
    'a.onlyTurkish': 'Yalnız Türkçe',
    'a.count': ({ count }) => `${Number(count ?? 0) * 2} kat`,
  },
  en: {
    'a.both': 'English {name}',
    'a.count': ({ count }) => `${Number(count ?? 0) * 2} times`,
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
