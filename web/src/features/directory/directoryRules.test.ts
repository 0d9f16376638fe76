import type { DirectoryListing } from '../../core/api/types';
import { directoryTagsFrom } from '../../core/api/directoryApi';
import { resubmitLockedUntil } from './directoryRules';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const listing = (canResubmitAt: string | null): DirectoryListing => ({
  category: 'oyun',
  description: 'x',
  tags: [],
  status: 'Rejected',
  reviewNote: null,
  canResubmitAt,
});

describe('the resubmission lock', () => {
  it.each([
    ['no listing', null, null],
    ['no date', listing(null), null],
    ['a past date', listing('2026-03-09T12:00:00Z'), null],
    ['this very moment', listing('2026-03-10T12:00:00Z'), null],
    ['an unreadable date', listing('soon'), null],
    ['tomorrow', listing('2026-03-11T12:00:00Z'), '2026-03-11T12:00:00.000Z'],
  ])('%s', (_, value, until) => {
    expect(resubmitLockedUntil(value, NOW)?.toISOString() ?? null).toBe(until);
  });
});

describe('application tags', () => {
  it.each([
    [
      'eight words, an empty one, capitals and spaces',
      ' Pixel, RETRO ,, art,b , c,d,e,f',
      ['pixel', 'retro', 'art', 'b', 'c'],
    ],
    ['nothing but commas', ' , ,', []],
    ['one tag', 'Music', ['music']],
  ])('%s', (_, text, tags) => {
    expect(directoryTagsFrom(text)).toEqual(tags);
  });
});
