import type { Id, Timestamp } from './common';

export interface NotificationActor {
  userId: Id;
  displayName: string | null;
  avatarUrl: string | null;
}

/** As the service sends it. */
export interface NotificationRecord {
  id: Id;
  type: string;
  friendshipId: Id | null;
  serverId: Id | null;
  serverName: string | null;
  channelId: Id | null;
  channelName: string | null;
  messageId: Id | null;
  conversationId: Id | null;
  conversationName: string | null;
  conversationMessageId: Id | null;
  actor: NotificationActor | null;
  title: string | null;
  body: string | null;
  isRead: boolean;
  createdAt: Timestamp;
  readAt: Timestamp | null;
}

export type NotificationType =
  | 'channelTag'
  | 'reply'
  | 'reaction'
  | 'friendRequest'
  | 'friendAccepted'
  | 'conversation'
  | 'conversationVoicePing'
  | 'system';

/** As the client keeps it. */
export interface NotificationItem {
  id: Id;
  type: NotificationType;
  rawType: string;
  friendshipId: Id | null;
  serverId: Id | null;
  serverName: string | null;
  channelId: Id | null;
  channelName: string | null;
  messageId: Id | null;
  conversationId: Id | null;
  conversationName: string | null;
  conversationMessageId: Id | null;
  actorId: Id | null;
  actorDisplayName: string | null;
  actorAvatarUrl: string | null;
  title: string | null;
  body: string | null;
  preview: string | null;
  isRead: boolean;
  createdAt: Timestamp;
  readAt: Timestamp | null;
}

export interface NotificationCenter {
  notifications: NotificationItem[];
  /** Channel id → positive mention count. */
  channelTagCounts: Record<Id, number>;
  unreadCount: number;
}

export type MarkReadRequest =
  { notificationIds: Id[] } | { channelId: Id } | { conversationId: Id } | { markAll: true };
