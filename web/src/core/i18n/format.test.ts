import { compareText, formatLongDate, formatNumber, formatRelativeTime, formatTime, toLocaleLower } from './format';

const NOW = Date.parse('2025-03-15T12:00:00Z');
const minutesFromNow = (minutes: number) => new Date(NOW + minutes * 60_000);

describe('formatRelativeTime', () => {
  it.each([
    [-90, 'en', '1 hour ago'],
    [-150, 'en', '2 hours ago'],
    [-90, 'tr', '1 saat önce'],
    [-0.4, 'en', 'Just now'],
    [0.4, 'tr', 'Az önce'],
    [-0.5, 'en', 'Just now'],
    [-0.6, 'en', '1 minute ago'],
    [5, 'en', 'in 5 minutes'],
    [-59, 'en', '59 minutes ago'],
    [-23 * 60 - 29, 'en', '23 hours ago'],
    [-23 * 60 - 30, 'en', '23 hours ago'],
    [-23 * 60 - 31, 'en', 'yesterday'],
    [-6 * 1440 - 700, 'en', '6 days ago'],
  ] as const)('%s minutes in %s -> %s', (minutes, locale, text) => {
    expect(formatRelativeTime(minutesFromNow(minutes), locale, NOW)).toBe(text);
  });

  it('shows day and short month past a week', () => {
    expect(formatRelativeTime('2025-03-01T12:00:00Z', 'en', NOW)).toMatch(/^(Mar 01|01 Mar)$/);
    expect(formatRelativeTime('2025-03-01T12:00:00Z', 'tr', NOW)).toBe('01 Mar');
  });

  it('reads unparsable input as just now', () => {
    expect(formatRelativeTime('not a date', 'en', NOW)).toBe('Just now');
  });
});

describe('formatTime', () => {
  // Local times, so the table holds in any time zone.
  const at = (hours: number, minutes: number) => new Date(2025, 2, 15, hours, minutes);

  it.each([
    [9, 12, 'en', '09:12 AM'],
    [21, 15, 'en', '09:15 PM'],
    [0, 5, 'en', '12:05 AM'],
    [12, 0, 'en', '12:00 PM'],
    [9, 12, 'tr', '09:12'],
    [21, 15, 'tr', '21:15'],
    [0, 5, 'tr', '00:05'],
  ] as const)('%s:%s in %s -> %s', (hours, minutes, locale, text) => {
    expect(formatTime(at(hours, minutes), locale).replace(/\s/g, ' ')).toBe(text);
  });
});

describe('date, number and text helpers', () => {
  it('return an unreadable date as its input text', () => {
    expect(formatLongDate('soon', 'en')).toBe('soon');
    expect(formatTime('', 'tr')).toBe('');
  });

  it('follow the language', () => {
    expect(formatLongDate('2025-03-05T12:00:00Z', 'en')).toBe('March 05, 2025');
    expect(formatLongDate('2025-03-05T12:00:00Z', 'tr')).toBe('05 Mart 2025');
    expect(formatNumber(1234.5, {}, 'en')).toBe('1,234.5');
    expect(formatNumber(1234.5, {}, 'tr')).toBe('1.234,5');
    expect(toLocaleLower('IŞIK', 'tr')).toBe('ışık');
    expect(toLocaleLower('TITLE', 'en')).toBe('title');
  });

  it('sort case-insensitively with numbers in numeric order', () => {
    const names = ['room 10', 'Room 2', 'room 1'];
    expect([...names].sort((a, b) => compareText(a, b, 'en'))).toEqual(['room 1', 'Room 2', 'room 10']);
    expect(compareText('abc', 'ABC', 'tr')).toBe(0);
  });
});
