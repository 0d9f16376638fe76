import { badgeText, homeBadgeCount, initials } from './badges';

describe('badges and initials', () => {
  it.each([
    [5, '5'],
    [99, '99'],
    [100, '99+'],
  ])('shows %i as %s', (count, text) => {
    expect(badgeText(count)).toBe(text);
  });

  it('adds notifications and channel counts, each at least 0', () => {
    expect(homeBadgeCount(3, { a: 2, b: -4, c: 5 })).toBe(10);
    expect(homeBadgeCount(-1, {})).toBe(0);
  });

  it.each([
    ['Korvath Lounge', 'KL'],
    ['  solo  ', 'S'],
    ['three word name', 'TW'],
    ['ölçü birimi', 'ÖB'],
  ])('initials of "%s"', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});
