import { notificationApi } from '../api/notificationApi';
import { markChannelRead, markNotificationRead } from './notificationOperations';
import { useNotificationStore } from './notificationStore';
import { notification } from '../../test/fixtures/notificationFixtures';

const store = () => useNotificationStore.getState();
const snapshot = () => {
  const { notifications, channelTagCounts, unreadCount } = store();
  return {
    read: notifications
      .filter((n) => n.isRead)
      .map((n) => n.id)
      .sort(),
    channelTagCounts,
    unreadCount,
  };
};

beforeEach(() => store().reset());
afterEach(() => vi.restoreAllMocks());

describe('notification store', () => {
  it('keeps newest first and drops non-positive counts from a snapshot', () => {
    store().applyCenterSnapshot({
      notifications: [notification('1'), notification('3'), notification('2')],
      channelTagCounts: { c1: 2, c2: 0, c3: -1 },
      unreadCount: -4,
    });
    expect(store().notifications.map((n) => n.id)).toEqual(['3', '2', '1']);
    expect(store()).toMatchObject({ channelTagCounts: { c1: 2 }, unreadCount: 0, hydrated: true });
  });

  it('counts a repeated unread item once and follows its read flag', () => {
    store().upsertNotification(notification('1'));
    store().upsertNotification(notification('1', { body: 'edited' }));
    expect(store().unreadCount).toBe(1);
    expect(store().notifications).toHaveLength(1);
    store().upsertNotification(notification('1', { isRead: true }));
    expect(store().unreadCount).toBe(0);
    store().upsertNotification(notification('1', { isRead: false }));
    expect(store().unreadCount).toBe(1);
  });

  it.each([
    ['a mention', notification('1'), {}],
    ['a reply in the same channel', notification('1', { type: 'reply', rawType: 'reply_received' }), { c1: 1 }],
  ])('marking %s read lowers the tag count only for mentions', (_, item, counts) => {
    store().applyCenterSnapshot({ notifications: [item], channelTagCounts: { c1: 1 }, unreadCount: 1 });
    store().markNotificationAsRead('1');
    expect(snapshot()).toEqual({ read: ['1'], channelTagCounts: counts, unreadCount: 0 });
    store().markNotificationAsRead('1'); // already read: nothing changes
    expect(snapshot().unreadCount).toBe(0);
  });

  it('marks a conversation without touching tag counts, and everything at once', () => {
    store().applyCenterSnapshot({
      notifications: [
        notification('1', { type: 'conversation', channelId: null, conversationId: 'd1' }),
        notification('2', { conversationId: 'd1' }),
        notification('3'),
      ],
      channelTagCounts: { c1: 2 },
      unreadCount: 3,
    });
    store().markConversationNotificationsAsRead('d1');
    expect(snapshot()).toEqual({ read: ['1', '2'], channelTagCounts: { c1: 2 }, unreadCount: 1 });
    store().markAllNotificationsAsRead();
    expect(snapshot()).toEqual({ read: ['1', '2', '3'], channelTagCounts: {}, unreadCount: 0 });
  });
});

describe('mark-read calls', () => {
  beforeEach(() =>
    store().applyCenterSnapshot({
      notifications: [notification('1'), notification('2'), notification('3', { channelId: 'c2' })],
      channelTagCounts: { c1: 2, c2: 1 },
      unreadCount: 3,
    }),
  );

  it('give back what they took when the service refuses', async () => {
    const before = snapshot();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(notificationApi, 'markAsRead').mockRejectedValue(new Error('500'));
    vi.spyOn(notificationApi, 'markChannelAsRead').mockRejectedValue(new Error('500'));

    const one = markNotificationRead('1');
    expect(snapshot()).toEqual({ read: ['1'], channelTagCounts: { c1: 1, c2: 1 }, unreadCount: 2 });
    await one;
    expect(snapshot()).toEqual(before);

    await markChannelRead('c1');
    expect(snapshot()).toEqual(before);
  });

  it('keep the change when the service takes it', async () => {
    vi.spyOn(notificationApi, 'markChannelAsRead').mockResolvedValue(undefined);
    await markChannelRead('c1');
    expect(snapshot()).toEqual({ read: ['1', '2'], channelTagCounts: { c2: 1 }, unreadCount: 1 });
  });
});
