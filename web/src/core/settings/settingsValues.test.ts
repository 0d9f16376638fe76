import { inputGainFactor, localeTag, remoteUserVolume, resolveLocalePreference } from './settingsValues';

describe('remote user volume', () => {
  const settings = {
    outputVolume: 50,
    localMutedUsersByServer: { s1: ['muted'] },
    memberVolumesByServer: { s1: { loud: 200 } },
  };

  it.each([
    ['a locally muted user', 's1', 'muted', 0],
    ['a member with a volume', 's1', 'loud', 1],
    ['a member without an entry', 's1', 'other', 0.5],
    ['the same user on another server', 's2', 'muted', 0.5],
    ['a conversation call (no server)', null, 'loud', 0.5],
  ])('for %s', (_name, serverId, userId, expected) => {
    expect(remoteUserVolume(settings, serverId, userId)).toBeCloseTo(expected);
  });

  it('never silences everyone because of a non-finite output volume', () => {
    expect(remoteUserVolume({ ...settings, outputVolume: Number.NaN }, null, 'x')).toBe(1);
  });
});

describe('input gain factor', () => {
  it.each([
    [100, 1],
    [150, 1.5],
    [300, 2],
    [-20, 0],
    [Number.NaN, 1],
    [null, 1],
  ])('%s gives %s', (gain, factor) => {
    expect(inputGainFactor(gain)).toBe(factor);
  });
});

describe('language of a preference', () => {
  it.each([
    ['system', 'en-GB', 'en'],
    ['system', ' EN-us ', 'en'],
    ['system', 'de-DE', 'tr'],
    ['system', '', 'tr'],
    ['system', undefined, 'tr'],
    ['tr', 'en-US', 'tr'],
    ['en', 'tr-TR', 'en'],
  ] as const)('%s with system %s is %s', (preference, system, expected) => {
    expect(resolveLocalePreference(preference, system)).toBe(expected);
  });

  it('maps languages to formatting tags', () => {
    expect([localeTag('tr'), localeTag('en'), localeTag('xx')]).toEqual(['tr-TR', 'en-US', 'en-US']);
  });
});
