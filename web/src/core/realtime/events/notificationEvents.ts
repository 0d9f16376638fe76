import { tagCountsFrom, toNotificationItem } from '../../api/notificationMapping';
import type { NotificationRecord } from '../../api/types';
import { useCommunityStore } from '../../community/communityStore';
import { useConversationStore } from '../../conversations/conversationStore';
import { ownUserId } from '../../session/authStore';
import { reloadFriendsOverview, sendReadReceipt } from '../reloads';
import { raiseNativeNotification } from '../../notifications/nativeNotification';
import { useNotificationStore } from '../../notifications/notificationStore';
import { isWindowInView } from '../windowAttention';
import { notificationSourceInView } from '../../notifications/sourceInView';
import { useWorkspaceStore } from '../../workspace/workspaceStore';
import { fields, type EventTable } from './types';

/** Notifications and their counts. */
export const notificationEvents: EventTable = {
  NotificationCreated(payload) {
    const record = fields(payload);
    if (typeof record.id !== 'string' || typeof record.type !== 'string') return;
    const item = toNotificationItem(record as unknown as NotificationRecord);
    if (item.actorId !== null && item.actorId === ownUserId()) return;

    const notifications = useNotificationStore.getState();
    // Consumed at once only when the user is looking at its source; a hidden window is not looking.
    const sourceInView = notificationSourceInView(
      {
        workspace: useWorkspaceStore.getState().activeWorkspace,
        activeChannelId: useCommunityStore.getState().activeChannelId,
        shownConversationId: useConversationStore.getState().activeConversationId,
      },
      item,
    );
    if (!item.isRead && sourceInView && isWindowInView()) {
      if (item.conversationId !== null) void notifications.markConversationNotificationsAsRead(item.conversationId);
      else void notifications.markNotificationAsRead(item.id);
      return sendReadReceipt(item.id);
    }

    notifications.upsertNotification(item);
    const friendRelated = item.type === 'friendRequest' || item.type === 'friendAccepted' || item.friendshipId !== null;
    const reload = friendRelated ? reloadFriendsOverview() : Promise.resolve();
    return Promise.all([reload, raiseNativeNotification(item)]).then(() => undefined);
  },
  NotificationCountsUpdated(payload) {
    const p = fields(payload);
    const unreadCount = typeof p.unreadCount === 'number' && Number.isFinite(p.unreadCount) ? p.unreadCount : 0;
    useNotificationStore
      .getState()
      .applyCountsSnapshot({ unreadCount, channelTagCounts: tagCountsFrom(p.channelTagCounts) });
  },
};
