import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Server } from '../api/types';
import { channel, member } from '../../test/fixtures/storeFixtures';

vi.mock('../api/serverApi', () => ({
  serverApi: {
    getServer: vi.fn(),
    getChannelCategories: vi.fn(),
    getChannels: vi.fn(),
    getMembers: vi.fn(),
    getMemberDirectoryPage: vi.fn(),
    getChannelReadStates: vi.fn(),
    getRoles: vi.fn(),
    getCommands: vi.fn(),
    getVoiceState: vi.fn(),
  },
}));

import { serverApi } from '../api/serverApi';
import { useCommunityStore } from './communityStore';
import { useReadStateStore } from '../messages/readStateStore';
import {
  loadServerSnapshot,
  refreshServerStructure,
  voiceOccupancyLoaded,
  type VoiceOccupancySnapshot,
} from './serverSnapshotOperations';

const api = vi.mocked(serverApi);
const community = () => useCommunityStore.getState();
const server: Server = {
  id: 's1',
  name: 'Home',
  iconUrl: null,
  backgroundUrl: null,
  ownerId: 'u1',
  vanityCode: null,
  createdAt: 't',
  memberCount: 2,
  currentUserPermissions: [],
};
const channels = [
  channel('news', 'announcement'),
  channel('general', 'text'),
  channel('lobby', 'voice'),
  channel('stage', 'stage'),
];

function serveHealthySnapshot() {
  api.getServer.mockResolvedValue({ ...server, name: 'Home (new)' });
  api.getChannelCategories.mockResolvedValue([{ id: 'k1', serverId: 's1', name: 'Talk', position: 0 }]);
  api.getChannels.mockResolvedValue(channels);
  api.getMembers.mockResolvedValue([member('u1'), member('u2')]);
  api.getMemberDirectoryPage.mockResolvedValue({ members: [member('u1')], nextCursor: 'p2' });
  api.getChannelReadStates.mockResolvedValue([
    {
      channelId: 'general',
      unreadCount: 5,
      firstUnreadAt: 't',
      firstUnreadMessageId: 'm1',
      lastReadAt: null,
      lastReadMessageId: null,
    },
  ]);
  api.getRoles.mockResolvedValue([]);
  api.getCommands.mockResolvedValue([{ id: 'cmd', name: 'roll', description: '', botDisplayName: 'Dice' }]);
  api.getVoiceState.mockResolvedValue([
    { channelId: 'lobby', participants: [{ userId: 'u2', displayName: 'Bo', avatarUrl: null }] },
  ]);
}

const occupancy: VoiceOccupancySnapshot[] = [];
let stopListening: () => void;

beforeEach(() => {
  vi.clearAllMocks();
  community().reset();
  useReadStateStore.getState().reset();
  occupancy.length = 0;
  stopListening = voiceOccupancyLoaded.subscribe((snapshot) => void occupancy.push(snapshot));
  community().setServers([server]);
  serveHealthySnapshot();
});

afterEach(() => stopListening());

describe('server snapshot load', () => {
  it('stores the whole slice, hands read state to its store and announces voice occupancy', async () => {
    useReadStateStore.getState().incrementFromMessage('news', 'x', 't');
    const listed = await loadServerSnapshot('s1');

    expect(listed).toEqual(channels);
    const s = community();
    expect(s.servers[0].name).toBe('Home (new)');
    expect(s.categories.s1).toHaveLength(1);
    expect(s.members.s1).toHaveLength(2);
    expect(s.memberDirectoryState.s1).toEqual({ nextCursor: 'p2', loading: false });
    expect(s.commands.s1).toHaveLength(1);
    expect(api.getMemberDirectoryPage).toHaveBeenCalledWith('s1');
    expect(useReadStateStore.getState().counts).toEqual({ news: 0, general: 5 });
    expect(occupancy).toEqual([
      {
        serverId: 's1',
        voiceChannelIds: ['lobby', 'stage'],
        entries: [{ channelId: 'lobby', participants: [{ userId: 'u2', displayName: 'Bo', avatarUrl: null }] }],
      },
    ]);
  });

  it('does not add a server the user does not list, and leaves the selection to the caller', async () => {
    community().setServers([]);
    await loadServerSnapshot('s1');
    expect(community().servers).toEqual([]);
    expect(community().activeChannelId).toBeNull();
  });

  it('fails whole and stores nothing when a structure call fails', async () => {
    api.getMembers.mockRejectedValue(new Error('500'));
    await expect(loadServerSnapshot('s1')).rejects.toThrow('500');
    expect(community().channels).toEqual({});
    expect(community().servers[0].name).toBe('Home');
  });

  it.each([
    [
      'commands',
      () => api.getCommands.mockRejectedValue(new Error('down')),
      () => expect(community().commands.s1).toBeUndefined(),
    ],
    ['voice state', () => api.getVoiceState.mockRejectedValue(new Error('down')), () => expect(occupancy).toEqual([])],
    [
      'read states',
      () => api.getChannelReadStates.mockRejectedValue(new Error('down')),
      () => expect(useReadStateStore.getState().counts).toEqual({}),
    ],
    [
      'the member directory',
      () => api.getMemberDirectoryPage.mockRejectedValue(new Error('down')),
      () => expect(community().memberDirectory.s1).toBeUndefined(),
    ],
  ])('still opens the server without %s, and logs the failure', async (_part, fail, expectEmpty) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    fail();
    await expect(loadServerSnapshot('s1')).resolves.toEqual(channels);
    expect(community().channels.s1).toEqual(channels);
    expectEmpty();
    expect(warn.mock.calls[0][0]).toMatch(/^\[community\]/);
    warn.mockRestore();
  });
});

describe('structure refresh', () => {
  it('repairs the selection of the active server with its first text channel', async () => {
    community().setActiveServer('s1');
    useCommunityStore.setState({ activeChannelId: 'deleted', activeTextChannelId: 'deleted' });
    await refreshServerStructure('s1');
    expect([community().activeChannelId, community().activeTextChannelId]).toEqual(['general', 'general']);
  });

  it('leaves the selection alone when a background server reloads', async () => {
    useCommunityStore.setState({ activeServerId: 's2', activeChannelId: 'x', activeTextChannelId: 'y' });
    await refreshServerStructure('s1');
    expect([community().activeChannelId, community().activeTextChannelId]).toEqual(['x', 'y']);
    expect(community().channels.s1).toEqual(channels);
  });
});
