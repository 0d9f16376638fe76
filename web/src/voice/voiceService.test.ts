import type { SettingsState } from '../core/settings/settingsStore';

const engineLoads = vi.hoisted(() => ({ count: 0, joins: [] as string[] }));
vi.mock('./session/engine', () => {
  engineLoads.count += 1;
  return {
    joinVoiceChannel: async (id: string) => void engineLoads.joins.push(id),
    leaveVoiceRoom: async () => void engineLoads.joins.push('left'),
    toggleMute: vi.fn(),
    toggleDeafen: vi.fn(),
    applySettingsToRoom: vi.fn(),
  };
});

const voiceService = await import('./voiceService');
const { installVoiceSession } = await import('./voiceSetup');
const { useSettingsStore } = await import('../core/settings/settingsStore');
const { useVoiceStore } = await import('./voiceStore');
const { sessionEnding } = await import('../core/session/sessionEvents');

describe('the voice service before any room', () => {
  it('starts, follows settings, answers room-only controls and signs out without loading the media engine; a join loads it once', async () => {
    const uninstall = installVoiceSession();
    try {
      const changed: Partial<SettingsState> = { outputVolume: 50, inputGain: 120 };
      useSettingsStore.setState(changed);
      await voiceService.toggleMute();
      await voiceService.toggleDeafen();
      await voiceService.setPushToTalkActive(true);
      await voiceService.syncServerVoiceMuteState('s1', true);
      // A sign-out leaves the voice room: without one there is nothing to load for it.
      await sessionEnding.emit({ forced: false });
      expect(engineLoads.count).toBe(0);
      expect(useVoiceStore.getState().pushToTalkPressed).toBe(true);

      await voiceService.joinVoiceChannel('room-1');
      await voiceService.joinVoiceChannel('room-2');
      await voiceService.leaveVoiceRoom();
      expect(engineLoads.count).toBe(1);
      expect(engineLoads.joins).toEqual(['room-1', 'room-2', 'left']);
    } finally {
      uninstall();
    }
  });
});
