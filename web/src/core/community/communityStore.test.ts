import { beforeEach, describe, expect, it } from 'vitest';
import type { Server } from '../api/types';
import { useCommunityStore } from './communityStore';
import { channel, member } from '../../test/fixtures/storeFixtures';

const community = () => useCommunityStore.getState();
const server = (id: string, name = id): Server => ({
  id,
  name,
  iconUrl: null,
  backgroundUrl: null,
  ownerId: 'u1',
  vanityCode: null,
  createdAt: 't',
  memberCount: 1,
  currentUserPermissions: [],
});

beforeEach(() => community().reset());

describe('member directory pages', () => {
  it('replaces a repeated user where it stands and appends new ones', () => {
    community().setMemberDirectoryPage('s1', { members: [member('a'), member('b')], nextCursor: 'p2' });
    community().appendMemberDirectoryPage('s1', {
      members: [member('b', { nickname: 'Bee' }), member('c')],
      nextCursor: null,
    });
    const listed = community().memberDirectory.s1;
    expect(listed.map((m) => [m.userId, m.nickname])).toEqual([
      ['a', null],
      ['b', 'Bee'],
      ['c', null],
    ]);
    expect(community().memberDirectoryState.s1).toEqual({ nextCursor: null, loading: false });
  });

  it('an empty page keeps the list and takes the cursor', () => {
    community().setMemberDirectoryPage('s1', { members: [member('a')], nextCursor: 'p2' });
    const listed = community().memberDirectory.s1;
    community().setMemberDirectoryLoading('s1', true);
    community().appendMemberDirectoryPage('s1', { members: [], nextCursor: 'p3' });
    expect(community().memberDirectory.s1).toBe(listed);
    expect(community().memberDirectoryState.s1).toEqual({ nextCursor: 'p3', loading: false });
  });

  it('a loading flag before any page has no cursor', () => {
    community().setMemberDirectoryLoading('s9', true);
    expect(community().memberDirectoryState.s9).toEqual({ nextCursor: null, loading: true });
  });
});

describe('member updates', () => {
  it("a status reaches the user in every server's members and directory", () => {
    for (const id of ['s1', 's2', 's3']) {
      community().setMembers(id, [member('u1'), member('u2')]);
      community().setMemberDirectoryPage(id, { members: [member('u1')], nextCursor: null });
    }
    community().updateMemberStatus('u1', 'dnd', { text: 'busy', emoji: null });
    for (const id of ['s1', 's2', 's3']) {
      expect(community().members[id][0]).toMatchObject({
        status: 'dnd',
        customStatusText: 'busy',
        customStatusEmoji: null,
      });
      expect(community().memberDirectory[id][0].status).toBe('dnd');
      expect(community().members[id][1].status).toBe('online');
    }
  });

  it('a server-scoped change touches only that server', () => {
    community().setMembers('s1', [member('u1')]);
    community().setMembers('s2', [member('u1')]);
    const other = community().members.s2;
    community().updateMemberTimeout('s1', 'u1', '2030-01-01T00:00:00Z');
    expect(community().members.s1[0].timedOutUntil).toBe('2030-01-01T00:00:00Z');
    expect(community().members.s2).toBe(other);
  });

  it('a status without custom text leaves the custom status alone', () => {
    community().setMembers('s1', [member('u1', { customStatusText: 'hi' })]);
    community().updateMemberStatus('u1', 'idle');
    expect(community().members.s1[0]).toMatchObject({ status: 'idle', customStatusText: 'hi' });
  });
});

describe('servers and selection', () => {
  it('opening a server selects its first exact text channel, or none when not loaded', () => {
    community().setChannels('s1', [channel('news', 'announcement'), channel('general', 'text')]);
    community().setActiveServer('s1');
    expect([community().activeChannelId, community().activeTextChannelId]).toEqual(['general', 'general']);
    community().setActiveServer('s2');
    expect([community().activeChannelId, community().activeTextChannelId]).toEqual([null, null]);
  });

  it('removing the active server clears every slice and the selection; another server keeps it', () => {
    community().setServers([server('s1'), server('s2')]);
    community().setChannels('s1', [channel('general', 'text')]);
    community().setChannels('s2', [channel('chat', 'text', 's2')]);
    community().setRoles('s1', []);
    community().setActiveServer('s1');

    community().removeServer('s2');
    expect(community().activeChannelId).toBe('general');
    community().removeServer('s1');
    const s = community();
    expect(s.servers).toEqual([]);
    expect([s.activeServerId, s.activeChannelId, s.activeTextChannelId]).toEqual([null, null, null]);
    expect(Object.keys(s.channels)).toEqual([]);
    expect('s1' in s.roles).toBe(false);
  });

  it('an update for an unlisted server adds nothing', () => {
    community().setServers([server('s1')]);
    community().updateServer(server('s9'));
    community().updateServer(server('s1', 'Renamed'));
    expect(community().servers.map((s) => s.name)).toEqual(['Renamed']);
  });

  it('adding a server twice (an answer and its announcement) lists it once, with the newer record', () => {
    community().setServers([server('s1')]);
    community().addServer(server('s2'));
    community().addServer(server('s2', 'Again'));
    expect(community().servers.map((s) => [s.id, s.name])).toEqual([
      ['s1', 's1'],
      ['s2', 'Again'],
    ]);
  });
});
