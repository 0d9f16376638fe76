import { conversationApi } from '../core/api/conversationApi';
import { serverApi } from '../core/api/serverApi';
import type { Channel, Server } from '../core/api/types';
import { useChannelMessageStore } from '../core/messages/channelMessageStore';
import { useCommunityStore } from '../core/community/communityStore';
import { channel, summary } from '../test/fixtures/storeFixtures';
import { useToastStore } from '../core/toasts/toastStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import { joinServer } from '../core/realtime/connection';
import { openNotificationTarget as navigate } from './openNotificationTarget';

const snapshotChannels = vi.hoisted(() => ({ current: [] as Channel[] }));
vi.mock('../core/community/serverSnapshotOperations', () => ({
  loadServerSnapshot: async () => snapshotChannels.current,
}));
vi.mock('../core/realtime/connection', () => ({ joinServer: vi.fn(async () => undefined) }));

const server = (id: string): Server => ({
  id,
  name: id,
  iconUrl: null,
  backgroundUrl: null,
  ownerId: 'u1',
  vanityCode: null,
  createdAt: 't',
  memberCount: 1,
  currentUserPermissions: [],
});
const community = () => useCommunityStore.getState();
const target = (extra: Record<string, string | null>) => ({
  serverId: null,
  channelId: null,
  messageId: null,
  conversationId: null,
  ...extra,
});

const joined = () => vi.mocked(joinServer).mock.calls.map(([id]) => id);

beforeEach(() => {
  community().reset();
  useWorkspaceStore.getState().reset();
  useChannelMessageStore.getState().reset();
  useToastStore.setState({ toasts: [] });
  vi.mocked(joinServer).mockClear();
  snapshotChannels.current = [
    channel('v1', 'voice', 's2'),
    channel('c1', 'text', 's2'),
    channel('c2', 'announcement', 's2'),
  ];
});
afterEach(() => vi.restoreAllMocks());

describe('opening a notification', () => {
  it('fetches a server joined elsewhere, then opens the mentioned channel', async () => {
    community().setServers([server('s1')]);
    useWorkspaceStore.getState().setActiveWorkspace('friends');
    const getServer = vi.spyOn(serverApi, 'getServer').mockResolvedValue(server('s2'));

    await navigate(target({ serverId: 's2', channelId: 'c2', messageId: 'm9' }));
    expect(getServer).toHaveBeenCalledTimes(1);
    expect(community().servers.map((s) => s.id)).toEqual(['s1', 's2']);
    expect(joined()).toEqual(['s2']);
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');
    expect(community()).toMatchObject({ activeServerId: 's2', activeChannelId: 'c2', activeTextChannelId: 'c2' });
    expect(useChannelMessageStore.getState().pendingJumpTarget).toEqual({
      serverId: 's2',
      channelId: 'c2',
      messageId: 'm9',
      source: 'notification',
    });
  });

  it('falls back to the first text-like channel and clears the jump when there is no channel', async () => {
    community().setServers([server('s2')]);
    await navigate(target({ serverId: 's2', channelId: 'gone', messageId: 'm1' }));
    expect(community().activeChannelId).toBe('c1');

    snapshotChannels.current = [];
    await navigate(target({ serverId: 's2', channelId: 'c1', messageId: 'm1' }));
    expect(useChannelMessageStore.getState()).toMatchObject({ pendingJumpTarget: null, jumpLoading: false });
  });

  it('opens a conversation in the friends workspace, or says it could not', async () => {
    vi.spyOn(conversationApi, 'getConversation')
      .mockResolvedValueOnce(summary('d1'))
      .mockRejectedValueOnce(new Error('offline'));
    await navigate(target({ conversationId: 'd1', serverId: 's1' }));
    expect(useWorkspaceStore.getState()).toMatchObject({ activeWorkspace: 'friends', selectedConversationId: 'd1' });

    await navigate(target({ conversationId: 'd2' }));
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('d1');
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([
      'Could not open the conversation. Check your connection and try again.',
    ]);
  });

  it('does nothing without a server or conversation', async () => {
    await navigate(target({ channelId: 'c1' }));
    expect(community().activeServerId).toBeNull();
    expect(joined()).toEqual([]);
  });
});
