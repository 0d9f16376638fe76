import { tagCountsFrom, toNotificationItem } from '../../api/notificationMapping';
import type { NotificationRecord } from '../../api/types';
import { useCommunityStore } from '../../community/communityStore';
import { useConversationStore } from '../../conversations/conversationStore';
import { ownUserId, reloadFriendsOverview, sendReadReceipt } from '../reloads';
import { notificationSink } from '../seams';
import { isWindowInView } from '../windowAttention';
import { fields, type EventTable } from './types';

/** Notifications and their counts. */
export const notificationEvents: EventTable = {
  NotificationCreated(payload) {
    const record = fields(payload);
    if (typeof record.id !== 'string' || typeof record.type !== 'string') return;
    const item = toNotificationItem(record as unknown as NotificationRecord);
    if (item.actorId !== null && item.actorId === ownUserId()) return;

    const sink = notificationSink();
    // Consumed at once only when the user is looking at its source; a hidden window is not looking.
    const inView = isWindowInView();
    if (inView && !item.isRead && item.channelId !== null && item.channelId === useCommunityStore.getState().activeChannelId) {
      sink.markNotificationAsRead(item.id);
      return sendReadReceipt(item.id);
    }
    const activeConversationId = useConversationStore.getState().activeConversationId;
    if (inView && !item.isRead && item.conversationId !== null && item.conversationId === activeConversationId) {
      sink.markConversationNotificationsAsRead(item.conversationId);
      return sendReadReceipt(item.id);
    }

    sink.upsertNotification(item);
    const friendRelated = item.type === 'friendRequest' || item.type === 'friendAccepted' || item.friendshipId !== null;
    const reload = friendRelated ? reloadFriendsOverview() : Promise.resolve();
    return Promise.all([reload, sink.offerNativeNotification(item)]).then(() => undefined);
  },
  NotificationCountsUpdated(payload) {
    const p = fields(payload);
    const unreadCount = typeof p.unreadCount === 'number' && Number.isFinite(p.unreadCount) ? p.unreadCount : 0;
    notificationSink().applyCountsSnapshot({ unreadCount, channelTagCounts: tagCountsFrom(p.channelTagCounts) });
  },
};
