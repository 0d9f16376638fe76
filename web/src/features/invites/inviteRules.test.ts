import { serverApi } from '../../core/api/serverApi';
import { recordingApi } from '../../core/api/testing/recordingHttp';
import { translateIn } from '../../core/i18n';
import { inviteCreationRequest, inviteLink, remainingLifetime, usesText } from './inviteRules';

vi.mock('../../core/http/apiClient', async () => ({
  api: (await import('../../core/api/testing/recordingHttp')).recordingApi.instance,
}));

const NOW = Date.parse('2026-03-01T12:00:00Z');
const after = (ms: number) => new Date(NOW + ms).toISOString();
const MIN = 60_000;

describe('remainingLifetime', () => {
  it.each([
    ['25 h 30 min', after((25 * 60 + 30) * MIN), '1d 1h left'],
    ['59 min 10 s rounds up to an hour', after(59 * MIN + 10_000), '1h 0m left'],
    ['30 s rounds up to a minute', after(30_000), '1m left'],
    ['past', after(-MIN), 'Expired'],
    ['exactly now', after(0), 'Expired'],
    ['none', null, 'Permanent'],
  ])('%s', (_, expiresAt, text) => {
    const { key, params } = remainingLifetime(expiresAt, NOW);
    expect(translateIn('en', key, params)).toBe(text);
  });
});

describe('usesText', () => {
  it.each([
    [{ maxUses: null, useCount: 3 }, 'en', 'Uses: 3 / unlimited'],
    [{ maxUses: 0, useCount: 3 }, 'en', 'Uses: 3 / unlimited'],
    [{ maxUses: 10, useCount: 3 }, 'en', 'Uses: 3 / 10'],
    [{ maxUses: 5000, useCount: 1234 }, 'en', 'Uses: 1,234 / 5,000'],
    [{ maxUses: 5000, useCount: 1234 }, 'tr', 'Kullanım: 1.234 / 5.000'],
  ] as const)('%j in %s', (invite, locale, text) => {
    const { key, params } = usesText(invite, locale);
    expect(translateIn(locale, key, params)).toBe(text);
  });
});

describe('inviteLink', () => {
  it('differs between languages only in the language segment, and a pasted link gives its code', () => {
    const origin = 'https://korvath.example';
    expect(inviteLink('AbC123', 'en', origin)).toBe('https://korvath.example/en/invite/AbC123');
    expect(inviteLink('AbC123', 'tr', origin)).toBe('https://korvath.example/tr/invite/AbC123');
    expect(inviteLink('korvath://invite/AbC123', 'tr', origin)).toBe('https://korvath.example/tr/invite/AbC123');
  });
});

describe('inviteCreationRequest', () => {
  it('asks for 24 hours unless permanent, which has no expiry on the wire', async () => {
    recordingApi.clear();
    await serverApi.createInvite('s1', inviteCreationRequest(false));
    await serverApi.createInvite('s1', inviteCreationRequest(true));
    expect(recordingApi.requests.map((call) => call.body)).toEqual([
      { expiresInHours: 24, isUnlimited: false },
      { expiresInHours: null, isUnlimited: true },
    ]);
  });
});
