import { listFrom } from './answerShapes';
import type { NotificationCenter, NotificationItem, NotificationRecord, NotificationType } from './types';

const TYPE_MAP: Record<string, NotificationType> = {
  user_tagged: 'channelTag',
  role_tagged: 'channelTag',
  reply_received: 'reply',
  message_reacted: 'reaction',
  conversation_message_reacted: 'reaction',
  friend_request_received: 'friendRequest',
  friend_request_accepted: 'friendAccepted',
  conversation_message_received: 'conversation',
  conversation_member_added: 'conversation',
  conversation_voice_ping: 'conversationVoicePing',
};

export function notificationTypeOf(rawType: string): NotificationType {
  return Object.prototype.hasOwnProperty.call(TYPE_MAP, rawType) ? TYPE_MAP[rawType] : 'system';
}

export function toNotificationItem(record: NotificationRecord): NotificationItem {
  const actor = record.actor ?? null;
  return {
    id: record.id,
    type: notificationTypeOf(record.type),
    rawType: record.type,
    friendshipId: record.friendshipId ?? null,
    serverId: record.serverId ?? null,
    serverName: record.serverName ?? null,
    channelId: record.channelId ?? null,
    channelName: record.channelName ?? null,
    messageId: record.messageId ?? null,
    conversationId: record.conversationId ?? null,
    conversationName: record.conversationName ?? null,
    conversationMessageId: record.conversationMessageId ?? null,
    actorId: actor?.userId ?? null,
    actorDisplayName: actor?.displayName ?? null,
    actorAvatarUrl: actor?.avatarUrl ?? null,
    title: record.title ?? null,
    body: record.body ?? null,
    preview: record.body ?? null,
    isRead: Boolean(record.isRead),
    createdAt: record.createdAt,
    readAt: record.readAt ?? null,
  };
}

/** A bare list or a list under `notifications`; anything else is empty. */
export function notificationItemsFrom(answer: unknown): NotificationItem[] {
  return listFrom<NotificationRecord>(answer, ['notifications']).map(toNotificationItem);
}

const isPositiveNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value > 0;

/** Tag counts come as a list of `{channelId, count}`, as `{channelTagCounts}`, or as a plain map. */
export function tagCountsFrom(answer: unknown): Record<string, number> {
  const counts: Record<string, number> = {};
  if (Array.isArray(answer)) {
    for (const entry of answer) {
      if (entry && typeof entry.channelId === 'string' && isPositiveNumber(entry.count))
        counts[entry.channelId] = entry.count;
    }
    return counts;
  }
  if (typeof answer !== 'object' || answer === null) return counts;
  const record = answer as Record<string, unknown>;
  if ('channelTagCounts' in record) return tagCountsFrom(record.channelTagCounts);
  for (const [channelId, count] of Object.entries(record)) {
    if (isPositiveNumber(count)) counts[channelId] = count;
  }
  return counts;
}

export function unreadCountFrom(answer: unknown): number {
  const value = (answer as { unreadCount?: unknown } | null)?.unreadCount;
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export function notificationCenterOf(list: unknown, tagCounts: unknown, unread: unknown): NotificationCenter {
  return {
    notifications: notificationItemsFrom(list),
    channelTagCounts: tagCountsFrom(tagCounts),
    unreadCount: unreadCountFrom(unread),
  };
}
