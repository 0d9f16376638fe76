import { hubEvents, type EventContext } from '../realtime/events';
import { useAuthStore } from '../session/authStore';
import { withUserDefaults } from '../session/types';
import { useFriendsStore } from '../friends/friendsStore';
import { useNotificationStore } from '../notifications/notificationStore';
import { usePresenceStore } from '../presence/presenceStore';
import { installStoreLinks } from './storeLinks';
import { notification } from '../../test/fixtures/notificationFixtures';

const context = {} as EventContext;
let uninstall: () => void;
const offered: string[] = [];

beforeEach(() => {
  useAuthStore.setState({ user: withUserDefaults({ id: 'me', username: 'me' }), isAuthenticated: true });
  useNotificationStore.getState().reset();
  useFriendsStore.getState().reset();
  usePresenceStore.getState().reset();
  offered.length = 0;
  uninstall = installStoreLinks({ offerNativeNotification: (item) => void offered.push(item.id) });
});
afterEach(() => {
  uninstall();
  useAuthStore.setState({ user: null, isAuthenticated: false });
});

describe('hub events reach the stores once linked', () => {
  it('counts, notifications and their native offer', async () => {
    hubEvents.NotificationCountsUpdated({ unreadCount: 2, channelTagCounts: [{ channelId: 'c1', count: 2 }] }, context);
    expect(useNotificationStore.getState()).toMatchObject({ unreadCount: 2, channelTagCounts: { c1: 2 } });

    const { actor, ...rest } = { actor: { userId: 'u2', displayName: 'Deniz', avatarUrl: null }, ...notification('n1', { channelId: 'elsewhere' }) };
    await hubEvents.NotificationCreated({ ...rest, type: 'user_tagged', actor }, context);
    expect(useNotificationStore.getState().notifications.map((n) => n.id)).toEqual(['n1']);
    expect(offered).toEqual(['n1']);
  });

  it('the own custom status and friend presence', () => {
    useFriendsStore.getState().applyOverview({
      friends: [{ userId: 'ada', username: 'ada', displayName: 'Ada', avatarUrl: null, status: 'online', directConversationId: null }],
      incomingRequests: [], outgoingRequests: [], blockedUsers: [], blockedByUsers: [],
    });
    hubEvents.PresenceStateChanged({ userId: 'me', status: 'online', customStatusText: 'brb', customStatusEmoji: null }, context);
    hubEvents.FriendPresenceChanged({ userId: 'ada', status: 'dnd' }, context);
    expect(usePresenceStore.getState().customStatusText).toBe('brb');
    expect(useFriendsStore.getState().friends[0].status).toBe('dnd');
  });
});
