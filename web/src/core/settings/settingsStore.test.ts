const KEY = 'korvath-settings';

/** A fresh settings store, created after the test has prepared local storage. */
async function loadStore() {
  vi.resetModules();
  const module = await import('./settingsStore');
  return module.useSettingsStore;
}

function stored(): { state: Record<string, unknown>; version: number } {
  return JSON.parse(localStorage.getItem(KEY) ?? 'null');
}

beforeEach(() => {
  localStorage.clear();
});

describe('settings store persistence', () => {
  it('keeps the persisted fields across a restart and starts the others at their defaults', async () => {
    let store = await loadStore();
    const s = store.getState();
    s.setTheme('gece');
    s.setInputGain(150);
    s.setMicDeviceId('mic-2');
    s.setMemberLocallyMuted('srv', 'u1', true);
    s.setMemberVolume('srv', 'u2', 130);
    s.setPerformanceMode('performans');
    s.setSoundboardVolume(20);
    s.setSoundboardEnabled(false);

    expect(stored().version).toBe(1);
    expect(Object.keys(stored().state).sort()).toEqual(
      [
        'theme',
        'localePreference',
        'micDeviceId',
        'outputDeviceId',
        'noiseSuppressionEnabled',
        'echoCancellationEnabled',
        'autoGainControlEnabled',
        'inputGain',
        'outputVolume',
        'roomSoundEffectsVolume',
        'localMutedUsersByServer',
        'memberVolumesByServer',
        'voiceActivationMode',
        'pushToTalkShortcut',
      ].sort(),
    );

    store = await loadStore();
    expect(store.getState()).toMatchObject({
      theme: 'gece',
      inputGain: 150,
      micDeviceId: 'mic-2',
      localMutedUsersByServer: { srv: ['u1'] },
      memberVolumesByServer: { srv: { u2: 130 } },
      performanceMode: 'tam',
      soundboardVolume: 60,
      soundboardEnabled: true,
    });
  });

  it('migrates a version 0 record: automatic gain back on, written back as version 1', async () => {
    localStorage.setItem(KEY, JSON.stringify({ state: { autoGainControlEnabled: false, theme: 'mor' }, version: 0 }));
    const store = await loadStore();
    expect(store.getState()).toMatchObject({ autoGainControlEnabled: true, theme: 'mor' });
    expect(stored().version).toBe(1);
    expect(stored().state).toMatchObject({ autoGainControlEnabled: true, theme: 'mor', inputGain: 100 });
  });

  it('keeps a version 1 record as stored, automatic gain off included', async () => {
    localStorage.setItem(KEY, JSON.stringify({ state: { autoGainControlEnabled: false }, version: 1 }));
    const store = await loadStore();
    expect(store.getState().autoGainControlEnabled).toBe(false);
  });

  it.each([
    [
      'a NaN saved as null',
      { outputVolume: null, inputGain: null, roomSoundEffectsVolume: null },
      { outputVolume: 100, inputGain: 100, roomSoundEffectsVolume: 50 },
    ],
    [
      'levels above their ranges',
      { outputVolume: 180, inputGain: 900, roomSoundEffectsVolume: 120.4 },
      { outputVolume: 100, inputGain: 200, roomSoundEffectsVolume: 100 },
    ],
    [
      'levels below their ranges',
      { outputVolume: -3, inputGain: -1, roomSoundEffectsVolume: -7 },
      { outputVolume: 0, inputGain: 0, roomSoundEffectsVolume: 0 },
    ],
    [
      'values of the wrong kind',
      { outputVolume: '80', theme: 'neon', localePreference: 'de', noiseSuppressionEnabled: 'no' },
      { outputVolume: 100, theme: 'amber', localePreference: 'system', noiseSuppressionEnabled: true },
    ],
    [
      'member volumes out of range or not numbers',
      { memberVolumesByServer: { s1: { a: 250, b: null, c: 100, d: 40 }, s2: { e: 'x' } } },
      { memberVolumesByServer: { s1: { a: 200, d: 40 } } },
    ],
  ])('mends %s on load', async (_name, state, expected) => {
    localStorage.setItem(KEY, JSON.stringify({ state, version: 1 }));
    const store = await loadStore();
    expect(store.getState()).toMatchObject(expected);
  });

  it('starts at the defaults from an unreadable record and overwrites it on the next change', async () => {
    localStorage.setItem(KEY, '{not json');
    const store = await loadStore();
    expect(store.getState().theme).toBe('amber');
    store.getState().setTheme('mor');
    expect(stored().state.theme).toBe('mor');
  });

  it('works in memory when local storage refuses writes', async () => {
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    try {
      const store = await loadStore();
      expect(() => store.getState().setTheme('gece')).not.toThrow();
      expect(store.getState().theme).toBe('gece');
    } finally {
      spy.mockRestore();
    }
  });

  it('drives the interface language', async () => {
    const store = await loadStore();
    store.getState().setLocalePreference('en');
    const i18n = await import('../i18n');
    expect(i18n.getCurrentLocale()).toBe('en');
    store.getState().setLocalePreference('tr');
    expect(i18n.getCurrentLocale()).toBe('tr');
  });
});

describe('settings store actions', () => {
  it('normalises member volumes and drops entries and servers that return to the default', async () => {
    const s = (await loadStore()).getState;
    s().setMemberVolume('srv', 'u1', 150);
    expect(s().memberVolumesByServer).toEqual({ srv: { u1: 150 } });
    s().setMemberVolume('srv', 'u1', 100);
    expect(s().memberVolumesByServer).toEqual({});

    const cases: Array<[number, Record<string, Record<string, number>>]> = [
      [250, { srv: { u1: 200 } }],
      [-5, { srv: { u1: 0 } }],
      [99.6, {}],
      [Number.NaN, {}],
    ];
    for (const [volume, expected] of cases) {
      s().setMemberVolume('srv', 'u1', 150);
      s().setMemberVolume('srv', 'u1', volume);
      expect(s().memberVolumesByServer).toEqual(expected);
    }
  });

  it('adds a locally muted user once and drops the server when its last user is unmuted', async () => {
    const s = (await loadStore()).getState;
    s().setMemberLocallyMuted('srv', 'u1', true);
    const before = s().localMutedUsersByServer;
    s().setMemberLocallyMuted('srv', 'u1', true);
    expect(s().localMutedUsersByServer).toBe(before);
    s().setMemberLocallyMuted('srv', 'u2', true);
    expect(s().localMutedUsersByServer).toEqual({ srv: ['u1', 'u2'] });
    s().setMemberLocallyMuted('srv', 'u1', false);
    s().setMemberLocallyMuted('srv', 'u2', false);
    expect(s().localMutedUsersByServer).toEqual({});
  });

  it.each([
    [Number.NaN, 50],
    [Number.POSITIVE_INFINITY, 50],
    [33.5, 34],
    [140, 100],
    [-2, 0],
  ])('stores room sound effects volume %s as %s', async (input, expected) => {
    const s = (await loadStore()).getState;
    s().setRoomSoundEffectsVolume(input);
    expect(s().roomSoundEffectsVolume).toBe(expected);
  });

  it('rounds and clamps the soundboard volume but stores gain and output volume as given', async () => {
    const s = (await loadStore()).getState;
    s().setSoundboardVolume(120.7);
    s().setInputGain(250);
    s().setOutputVolume(140);
    expect(s()).toMatchObject({ soundboardVolume: 100, inputGain: 250, outputVolume: 140 });
  });

  it('sets both push-to-talk registration fields together', async () => {
    const s = (await loadStore()).getState;
    s().setPushToTalkRegistrationState('error', 'taken');
    expect(s()).toMatchObject({ pushToTalkRegistrationStatus: 'error', pushToTalkRegistrationError: 'taken' });
    s().setPushToTalkRegistrationState('registered');
    expect(s()).toMatchObject({ pushToTalkRegistrationStatus: 'registered', pushToTalkRegistrationError: null });
  });
});
