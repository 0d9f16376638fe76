import type { NotificationRecord } from '../../api/types';
import { storeSession } from '../../session/authStore';
import { useChannelMessageStore } from '../../messages/channelMessageStore';
import { useCommunityStore } from '../../community/communityStore';
import { useReadStateStore } from '../../messages/readStateStore';
import { message, unicode } from '../../../test/fixtures/storeFixtures';
import { raiseNativeNotification } from '../../notifications/nativeNotification';
import { useNotificationStore } from '../../notifications/notificationStore';
import { useFriendsStore } from '../../friends/friendsStore';
import { usePresenceStore } from '../../presence/presenceStore';
import { createTypingIndicators } from '../typing';
import { setWindowInViewForTests } from '../windowAttention';
import { useConnectionStore } from '../connectionStore';
import { api } from '../../http/apiClient';
import { fakeAdapter, type FakeAdapter } from '../../http/fakeAdapter.testing';
import { coreHubEvents } from '.';
import type { EventContext } from './types';

const context = (): EventContext => ({
  hub: { leaveChannel: vi.fn(async () => undefined), leaveServer: vi.fn(async () => undefined) },
  typing: createTypingIndicators(() => useConnectionStore.getState()),
});
vi.mock('../../notifications/nativeNotification', () => ({ raiseNativeNotification: vi.fn(async () => undefined) }));

const fire = (event: string, payload: unknown, ctx = context()) => coreHubEvents[event](payload, ctx);

let windowInView = true;
let service: FakeAdapter;

beforeEach(() => {
  storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
  useChannelMessageStore.getState().reset();
  useReadStateStore.getState().reset();
  useCommunityStore.getState().reset();
  useNotificationStore.getState().reset();
  vi.mocked(raiseNativeNotification).mockClear();
  windowInView = true;
  setWindowInViewForTests(() => windowInView);
  service = fakeAdapter(() => ({ status: 200, data: {} }));
  api.defaults.adapter = service.adapter;
});

afterEach(() => {
  setWindowInViewForTests(null);
  vi.unstubAllGlobals();
});

describe('NewMessage and unread counts', () => {
  const unread = () => useReadStateStore.getState().counts.c1 ?? 0;

  it.each([
    { name: 'channel in view at the bottom, window seen', atBottom: true, inView: true, author: 'u2', counted: 0 },
    { name: 'channel in view but scrolled up', atBottom: false, inView: true, author: 'u2', counted: 1 },
    {
      name: 'channel at the bottom in a hidden or unfocused window',
      atBottom: true,
      inView: false,
      author: 'u2',
      counted: 1,
    },
    { name: 'own message elsewhere', atBottom: false, inView: true, author: 'me', counted: 0 },
  ])('$name', ({ atBottom, inView, author, counted }) => {
    useReadStateStore.getState().setViewportState('c1', atBottom);
    windowInView = inView;
    const incoming = message('m1', { channelId: 'c1', authorId: author });
    fire('NewMessage', incoming);
    fire('NewMessage', { ...incoming });
    expect(useChannelMessageStore.getState().messages.c1?.map((m) => m.id)).toEqual(['m1']);
    expect(unread()).toBe(counted);
  });

  it("a reaction event keeps only the listed flags; a new emoji is not the user's", () => {
    useChannelMessageStore
      .getState()
      .setMessages('c1', [message('m1', { channelId: 'c1', reactions: [unicode('👍', 1, true)] })], false, null);
    fire('MessageReactionUpdated', {
      channelId: 'c1',
      messageId: 'm1',
      reactions: [unicode('👍', 2, false), unicode('🎉', 1, true)],
    });
    const reactions = useChannelMessageStore.getState().messages.c1[0].reactions;
    expect(reactions.map((r) => [r.key, r.count, r.reactedByCurrentUser])).toEqual([
      ['👍', 2, true],
      ['🎉', 1, false],
    ]);
  });
});

describe('NotificationCreated', () => {
  const record = (extra: Partial<NotificationRecord> = {}): NotificationRecord => ({
    id: 'n1',
    type: 'user_tagged',
    friendshipId: null,
    serverId: 's1',
    serverName: 'S',
    channelId: 'c1',
    channelName: 'general',
    messageId: 'm1',
    conversationId: null,
    conversationName: null,
    conversationMessageId: null,
    actor: { userId: 'u2', displayName: 'Deniz', avatarUrl: null },
    title: 't',
    body: 'b',
    isRead: false,
    createdAt: '2026-01-01T00:00:00Z',
    readAt: null,
    ...extra,
  });
  const listed = () => useNotificationStore.getState().notifications.map((n) => n.id);
  const receiptSent = () => service.requests.some((request) => request.url === '/notifications/read');

  it('is consumed with a read receipt for the channel in view', async () => {
    useCommunityStore.setState({ activeChannelId: 'c1' });
    await fire('NotificationCreated', record());
    expect(listed()).toEqual([]);
    expect(raiseNativeNotification).not.toHaveBeenCalled();
    expect(receiptSent()).toBe(true);
  });

  it('reaches the list and the native path while the window is hidden, even for the active channel', async () => {
    useCommunityStore.setState({ activeChannelId: 'c1' });
    windowInView = false;
    await fire('NotificationCreated', record());
    expect(useNotificationStore.getState().notifications).toEqual([
      expect.objectContaining({ id: 'n1', type: 'channelTag', isRead: false }),
    ]);
    expect(raiseNativeNotification).toHaveBeenCalledWith(expect.objectContaining({ id: 'n1' }));
    expect(receiptSent()).toBe(false);
  });

  it("ignores the user's own actions", async () => {
    await fire('NotificationCreated', record({ actor: { userId: 'me', displayName: 'Me', avatarUrl: null } }));
    expect(listed()).toEqual([]);
    expect(raiseNativeNotification).not.toHaveBeenCalled();
  });
});

describe('presence and friends', () => {
  it("the own custom status and a friend's presence reach their stores", () => {
    usePresenceStore.getState().reset();
    useFriendsStore.getState().applyOverview({
      friends: [
        {
          userId: 'ada',
          username: 'ada',
          displayName: 'Ada',
          avatarUrl: null,
          status: 'online',
          directConversationId: null,
        },
      ],
      incomingRequests: [],
      outgoingRequests: [],
      blockedUsers: [],
      blockedByUsers: [],
    });
    fire('PresenceStateChanged', { userId: 'me', status: 'online', customStatusText: 'brb', customStatusEmoji: null });
    fire('FriendPresenceChanged', { userId: 'ada', status: 'dnd' });
    expect(usePresenceStore.getState().customStatusText).toBe('brb');
    expect(useFriendsStore.getState().friends[0].status).toBe('dnd');
  });
});

describe('servers created or joined on another device', () => {
  it('are listed once, from the service record, and not opened', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const record = { id: 's2', name: 'Fresh', ownerId: 'me', currentUserPermissions: [] };
    service = fakeAdapter((request) =>
      request.url === '/servers/s2' ? { status: 200, data: record } : { status: 404, data: {} },
    );
    api.defaults.adapter = service.adapter;
    await fire('ServerCreated', { serverId: 's2' });
    await fire('ServerJoined', { serverId: 's2' });
    await fire('ServerJoined', { serverId: 'gone' });
    expect(useCommunityStore.getState().servers.map((s) => s.name)).toEqual(['Fresh']);
    expect(useCommunityStore.getState().activeServerId).toBeNull();
    expect(service.requests.filter((r) => r.url === '/servers/s2')).toHaveLength(1);
    expect(warn).toHaveBeenCalledTimes(1);
    warn.mockRestore();
  });
});
