import { act } from '@testing-library/react';
import { setLocalePreference, t } from '../../../core/i18n';
import { pingBadge, presenceButtonText, voiceBadge } from './dockSignals';

beforeEach(() => act(() => setLocalePreference('tr')));
afterEach(() => act(() => setLocalePreference('en')));

const look = ({ variant, activeBars, tooltip }: ReturnType<typeof pingBadge>) => [variant, activeBars, tooltip];

describe('ping badge', () => {
  it.each([
    ['disconnected', null, 'offline', 4, 'Ping • bağlantı yok'],
    ['error', 40, 'offline', 4, 'Ping • bağlantı yok'],
    ['connecting', 40, 'neutral', 0, 'Ping • bağlanıyor'],
    ['connected', null, 'online', 3, 'Ping'],
    ['connected', 80, 'online', 4, 'Ping • 80 ms'],
    ['connected', 81, 'online', 3, 'Ping • 81 ms'],
    ['connected', 140, 'online', 3, 'Ping • 140 ms'],
    ['connected', 141, 'online', 2, 'Ping • 141 ms'],
    ['connected', 220, 'online', 2, 'Ping • 220 ms'],
    ['connected', 221, 'online', 1, 'Ping • 221 ms'],
  ] as const)('%s at %s ms: %s, %i bars', (status, latency, variant, bars, tooltip) => {
    expect(look(pingBadge(status, latency, t))).toEqual([variant, bars, tooltip]);
  });
});

describe('voice badge', () => {
  it.each([
    [null, false, 'excellent', 'neutral', 0, 'Ses sunucusu • bağlı değil'],
    ['channel', true, 'excellent', 'neutral', 0, 'Ses sunucusu • bağlanıyor'],
    ['conversation', true, 'unknown', 'neutral', 0, 'Sesli sohbet • bağlanıyor'],
    ['channel', false, 'excellent', 'online', 4, 'Ses sunucusu • çok iyi'],
    ['channel', false, 'good', 'online', 3, 'Ses sunucusu • iyi'],
    ['conversation', false, 'poor', 'online', 2, 'Sesli sohbet • zayıf'],
    ['channel', false, 'lost', 'offline', 4, 'Ses sunucusu • bağlantı koptu'],
    ['conversation', false, 'unknown', 'neutral', 1, 'Sesli sohbet • ölçülüyor'],
    ['channel', false, 'toString', 'neutral', 1, 'Ses sunucusu • ölçülüyor'],
  ] as const)('%s, connecting %s, quality %s', (activeScope, connecting, connectionQuality, variant, bars, tooltip) => {
    expect(look(voiceBadge({ activeScope, connecting, connectionQuality }, t))).toEqual([variant, bars, tooltip]);
  });
});

describe('presence button text', () => {
  const base = {
    voiceLocation: null,
    saving: false,
    customStatusEmoji: null,
    customStatusText: null,
    presenceLabel: 'Çevrim içi',
  };
  it.each([
    [
      'the voice location over everything',
      { voiceLocation: 'Guild / Lounge', saving: true, customStatusText: 'away' },
      'Guild / Lounge',
    ],
    [
      'saving over the custom status',
      { saving: true, customStatusEmoji: '🎧', customStatusText: 'focus' },
      'Kaydediliyor...',
    ],
    ['the custom status, emoji first', { customStatusEmoji: '🎧', customStatusText: 'focus' }, '🎧 focus'],
    ['an emoji alone', { customStatusEmoji: '🎧' }, '🎧'],
    ['the presence label without a custom status', { customStatusText: '  ' }, 'Çevrim içi'],
  ])('%s', (_name, input, expected) => {
    expect(presenceButtonText({ ...base, ...input }, t)).toBe(expected);
  });
});
