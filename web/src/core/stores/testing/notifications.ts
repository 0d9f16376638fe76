import type { NotificationItem } from '../../api/types';

/** A small notification item; only the fields a test names differ from these defaults. */
export function notification(id: string, extra: Partial<NotificationItem> = {}): NotificationItem {
  return {
    id,
    type: 'channelTag',
    rawType: 'user_tagged',
    friendshipId: null,
    serverId: 's1',
    serverName: 'Lounge',
    channelId: 'c1',
    channelName: 'general',
    messageId: `m-${id}`,
    conversationId: null,
    conversationName: null,
    conversationMessageId: null,
    actorId: 'u2',
    actorDisplayName: 'Deniz',
    actorAvatarUrl: null,
    title: 'Deniz mentioned you',
    body: 'hello there',
    preview: 'hello there',
    isRead: false,
    createdAt: `2024-01-01T00:00:0${id.length > 1 ? 0 : id}Z`,
    readAt: null,
    ...extra,
  };
}
