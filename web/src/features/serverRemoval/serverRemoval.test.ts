import { serverApi } from '../../core/api/serverApi';
import { useCommunityStore } from '../../core/community/communityStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { leaveVoiceRoom } from '../../voice/voiceService';
import { useVoiceStore } from '../../voice/voiceStore';
import { channel, server } from '../../test/fixtures/records';
import { removeServer } from './serverRemoval';

vi.mock('../../voice/voiceService', () => ({ leaveVoiceRoom: vi.fn() }));

describe('leaving a server that holds the voice room', () => {
  const events: string[] = [];

  beforeEach(() => {
    events.length = 0;
    vi.restoreAllMocks();
    useCommunityStore.getState().reset();
    useWorkspaceStore.getState().reset();
    useCommunityStore.getState().setServers([server('s1'), server('s2')]);
    useCommunityStore
      .getState()
      .setChannels('s1', [channel('general', 0), channel('room', 1, null, { type: 'voice' })]);
    useCommunityStore.getState().setActiveServer('s1');
    useVoiceStore.getState().setActiveChannel('room');
    vi.mocked(leaveVoiceRoom).mockImplementation(async () => void events.push('voice left'));
    vi.spyOn(serverApi, 'getServer').mockRejectedValue(new Error('not needed'));
  });

  it('leaves the room only after the service accepted the leave', async () => {
    vi.spyOn(serverApi, 'leave').mockImplementation(async () => void events.push('service accepted'));
    expect(await removeServer(server('s1'), 'leave', 'sidebar')).toBe(true);
    expect(events).toEqual(['service accepted', 'voice left']);
    expect(useCommunityStore.getState().servers.map((s) => s.id)).toEqual(['s2']);
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('friends');
  });

  it('stays in the room and the server when the leave is refused', async () => {
    vi.spyOn(serverApi, 'leave').mockRejectedValue(new Error('refused'));
    expect(await removeServer(server('s1'), 'leave', 'rail')).toBe(false);
    expect(events).toEqual([]);
    expect(useCommunityStore.getState().servers).toHaveLength(2);
  });
});
