import { notificationCenterOf, notificationItemsFrom, tagCountsFrom, unreadCountFrom } from './notificationMapping';
import { http, ignore } from './request';
import type { MarkReadRequest } from './types';

const markRead = (body: MarkReadRequest) => http.post('/notifications/read', body).then(ignore);

export const notificationApi = {
  getNotifications: () => http.get<unknown>('/notifications').then(notificationItemsFrom),
  getUnreadCount: () => http.get<unknown>('/notifications/unread-count').then(unreadCountFrom),
  getChannelTagCounts: () => http.get<unknown>('/notifications/channel-tag-counts').then(tagCountsFrom),
  getCenter: async () => {
    const [list, tagCounts, unread] = await Promise.all([
      http.get<unknown>('/notifications'),
      http.get<unknown>('/notifications/channel-tag-counts'),
      http.get<unknown>('/notifications/unread-count'),
    ]);
    return notificationCenterOf(list, tagCounts, unread);
  },
  markRead,
  markAsRead: (notificationId: string) => markRead({ notificationIds: [notificationId] }),
  markChannelAsRead: (channelId: string) => markRead({ channelId }),
  markConversationAsRead: (conversationId: string) => markRead({ conversationId }),
  markAllAsRead: () => markRead({ markAll: true }),
};
