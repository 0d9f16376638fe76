import type { SettingsState } from '../../core/settings/settingsStore';

const calls = vi.hoisted(() => [] as string[]);
vi.mock('../microphone/microphoneControl', () => ({
  refreshMicrophonePipeline: async () => void calls.push('rebuild microphone'),
  syncMicrophoneEnabled: async () => void calls.push('sync microphone'),
}));
vi.mock('./remoteAudio', () => ({
  reapplyRemoteVolumes: () => void calls.push('reapply volumes'),
}));
vi.mock('./voiceSession', () => ({
  applyOutputDevice: async (_room: unknown, id: string | null) => void calls.push(`output ${id}`),
}));

const { applySettingsToRoom } = await import('./engine');
const { runtime } = await import('./runtime');
const { SETTINGS_DEFAULTS } = await import('../../core/settings/settingsStore');

const base = { ...SETTINGS_DEFAULTS } as SettingsState;

describe('settings applied to the joined room', () => {
  afterEach(() => {
    calls.length = 0;
    runtime.currentRoom = null;
    runtime.currentProcessedAudioTrack = null;
  });

  it.each([
    ['another output device', { outputDeviceId: 'speakers-2' }, false, ['output speakers-2']],
    ['the output volume', { outputVolume: 40 }, false, ['reapply volumes']],
    ['a member volume', { memberVolumesByServer: { s1: { u2: 150 } } }, false, ['reapply volumes']],
    ['noise suppression', { noiseSuppressionEnabled: !base.noiseSuppressionEnabled }, true, ['rebuild microphone']],
    ['input gain while the microphone is unprocessed', { inputGain: 140 }, false, ['rebuild microphone']],
    ['input gain on a processed microphone (the chain takes it live)', { inputGain: 140 }, true, []],
    [
      'the activation mode',
      { voiceActivationMode: base.voiceActivationMode === 'push-to-talk' ? 'open-mic' : 'push-to-talk' },
      false,
      ['sync microphone'],
    ],
    ['the theme', { theme: 'gece' }, false, []],
  ] as const)('%s', (_, change, processed, expected) => {
    runtime.currentRoom = {} as never;
    runtime.currentProcessedAudioTrack = processed ? ({} as never) : null;
    applySettingsToRoom({ ...base, ...change } as SettingsState, base);
    expect(calls).toEqual(expected);
  });

  it('does nothing outside a room', () => {
    applySettingsToRoom(
      { ...base, outputVolume: 10, noiseSuppressionEnabled: !base.noiseSuppressionEnabled } as SettingsState,
      base,
    );
    expect(calls).toEqual([]);
  });
});
