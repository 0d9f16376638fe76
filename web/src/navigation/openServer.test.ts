import type { Channel, Server } from '../core/api/types';
import { serverApi } from '../core/api/serverApi';
import { initialCommunityState, useCommunityStore } from '../core/community/communityStore';
import { loadServerSnapshot } from '../core/community/serverSnapshotOperations';
import { initialWorkspaceState, useWorkspaceStore } from '../core/workspace/workspaceStore';
import { selectAfterInviteOpen } from '../core/community/activeChannelRules';
import { joinServer } from '../core/realtime/connection';
import { openServer } from './openServer';

vi.mock('../core/community/serverSnapshotOperations', () => ({ loadServerSnapshot: vi.fn() }));
vi.mock('../core/api/serverApi', () => ({ serverApi: { getServer: vi.fn() } }));
vi.mock('../core/realtime/connection', () => ({ joinServer: vi.fn(async () => undefined) }));

const server = (id: string, name = id) => ({ id, name }) as Server;
const channel = (id: string, type: Channel['type']) => ({ id, type, serverId: 's-1' }) as Channel;
const community = () => useCommunityStore.getState();

beforeEach(() => {
  useCommunityStore.setState(initialCommunityState());
  useWorkspaceStore.setState({ ...initialWorkspaceState(), activeWorkspace: 'friends' });
  vi.mocked(loadServerSnapshot).mockReset().mockResolvedValue([]);
  vi.mocked(serverApi.getServer).mockReset();
  vi.mocked(joinServer).mockClear();
});

const fromInvite = (record?: Server) => ({ record, choose: selectAfterInviteOpen });

describe('opening a server', () => {
  it('adds the joined server, switches to it, joins its hub group and picks its first text-like channel', async () => {
    vi.mocked(loadServerSnapshot).mockResolvedValue([
      channel('v-1', 'voice'),
      channel('a-1', 'announcement'),
      channel('t-1', 'text'),
    ]);
    community().setServers([server('s-0')]);

    await openServer('s-1', fromInvite(server('s-1')));

    expect(community().servers.map((s) => s.id)).toEqual(['s-0', 's-1']);
    expect(community()).toMatchObject({ activeServerId: 's-1', activeTextChannelId: 'a-1', activeChannelId: 'a-1' });
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');
    expect(joinServer).toHaveBeenCalledWith('s-1');
    expect(serverApi.getServer).not.toHaveBeenCalled();
  });

  it('replaces a held record, and falls back to the first channel when none is text-like', async () => {
    community().setServers([server('s-1', 'old name')]);
    vi.mocked(loadServerSnapshot).mockResolvedValue([channel('v-1', 'voice'), channel('f-1', 'forum')]);
    await openServer('s-1', fromInvite(server('s-1', 'new name')));
    expect(community().servers).toEqual([server('s-1', 'new name')]);
    expect(community()).toMatchObject({ activeTextChannelId: null, activeChannelId: 'v-1' });
  });

  it('fetches the server only when the list lacks it', async () => {
    vi.mocked(serverApi.getServer).mockResolvedValue(server('s-1', 'fetched'));
    await openServer('s-1');
    expect(community().servers).toEqual([server('s-1', 'fetched')]);

    await openServer('s-1');
    expect(serverApi.getServer).toHaveBeenCalledTimes(1);
  });

  it('leaves the channels alone when the user moved to another server meanwhile', async () => {
    let finish: (channels: Channel[]) => void = () => undefined;
    vi.mocked(loadServerSnapshot).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    const opening = openServer('s-1', fromInvite(server('s-1')));
    community().setActiveServer('s-2');
    finish([channel('t-1', 'text')]);
    await opening;
    expect(community()).toMatchObject({ activeServerId: 's-2', activeChannelId: null });
  });

  it("shows the channel the caller's rule picks, given the channels as loaded", async () => {
    community().setServers([server('s-1')]);
    vi.mocked(loadServerSnapshot).mockResolvedValue([channel('t-1', 'text'), channel('v-1', 'voice')]);
    const choose = vi.fn(() => ({ activeChannelId: 'v-1', activeTextChannelId: 't-1' }));
    await expect(openServer('s-1', { choose })).resolves.toHaveLength(2);
    expect(choose).toHaveBeenCalledWith(expect.objectContaining({ activeServerId: 's-1' }), [
      channel('t-1', 'text'),
      channel('v-1', 'voice'),
    ]);
    expect(community()).toMatchObject({ activeChannelId: 'v-1', activeTextChannelId: 't-1' });
  });
});
