import type { Server } from '../core/api/types';
import { useCommunityStore } from '../core/community/communityStore';
import type { EventContext } from '../core/realtime/events/types';
import { storeSession } from '../core/session/authStore';
import { channel } from '../test/fixtures/storeFixtures';
import { leaveVoiceRoom } from '../voice/voiceService';
import { useVoiceStore } from '../voice/voiceStore';
import { serverLossEvents } from './serverLoss';

vi.mock('../voice/voiceService', () => ({ leaveVoiceRoom: vi.fn(async () => undefined) }));

const context = () =>
  ({
    hub: { leaveChannel: vi.fn(async () => undefined), leaveServer: vi.fn(async () => undefined) },
  }) as unknown as EventContext;

describe('server loss', () => {
  beforeEach(() => {
    vi.mocked(leaveVoiceRoom).mockClear();
    storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
    useCommunityStore.getState().reset();
    const community = useCommunityStore.getState();
    community.setServers([{ id: 's1' } as Server, { id: 's2' } as Server]);
    community.setChannels('s1', [channel('c1', 'text'), channel('v1', 'voice')]);
    useCommunityStore.setState({ activeServerId: 's1', activeChannelId: 'c1' });
    useVoiceStore.setState({ activeScope: 'channel', activeChannelId: 'v1' });
  });

  it('a ban of another member changes nothing here', async () => {
    const ctx = context();
    await serverLossEvents.ServerBanStateChanged({ serverId: 's1', userId: 'u2', isActive: true }, ctx);
    expect(useCommunityStore.getState().servers).toHaveLength(2);
    expect(ctx.hub.leaveServer).not.toHaveBeenCalled();
    expect(leaveVoiceRoom).not.toHaveBeenCalled();
  });

  it('the own ban leaves the voice room and the groups and drops the server', async () => {
    const ctx = context();
    await serverLossEvents.ServerBanStateChanged({ serverId: 's1', userId: 'me', isActive: true }, ctx);
    expect(leaveVoiceRoom).toHaveBeenCalled();
    expect(ctx.hub.leaveChannel).toHaveBeenCalledWith('c1');
    expect(ctx.hub.leaveServer).toHaveBeenCalledWith('s1');
    expect(useCommunityStore.getState().servers.map((s) => s.id)).toEqual(['s2']);
    expect(useCommunityStore.getState().activeServerId).toBeNull();
  });
});
