/** What a native notification says: pure text rules, kept apart so they are tested alone. */
import type { NotificationItem } from '../api/types';

export const BODY_LIMIT = 180;
export const FALLBACK_BODY = 'Yeni bildirim';
export const FALLBACK_APP_NAME = 'Korvath';

const trimmed = (value: string | null | undefined): string => (typeof value === 'string' ? value.trim() : '');

/** Whitespace runs collapse, ends are trimmed, an empty text becomes the fallback, long ones are cut. */
export function clipBody(text: string): string {
  const collapsed = text.replace(/\s+/g, ' ').trim();
  if (collapsed === '') return FALLBACK_BODY;
  // Counted in characters, not UTF-16 units, so an emoji is never cut in half.
  const chars = Array.from(collapsed);
  if (chars.length <= BODY_LIMIT) return collapsed;
  return `${chars
    .slice(0, BODY_LIMIT - 1)
    .join('')
    .trimEnd()}…`;
}

export function notificationTitle(item: NotificationItem): string {
  const context = trimmed(item.conversationName) || trimmed(item.serverName) || FALLBACK_APP_NAME;
  const actor = trimmed(item.actorDisplayName);
  return actor ? `${actor} · ${context}` : context;
}

export function notificationBody(item: NotificationItem): string {
  const channel = trimmed(item.channelName);
  const conversation = trimmed(item.conversationName);
  const prefix = channel ? `#${channel}: ` : conversation ? `${conversation}: ` : '';
  return clipBody(`${prefix}${item.body || item.title || FALLBACK_BODY}`);
}

/** The ids a click carries back to the page. */
export interface NotificationExtra {
  kind: 'notification';
  notificationId: string;
  friendshipId: string | null;
  serverId: string | null;
  channelId: string | null;
  messageId: string | null;
  conversationId: string | null;
  conversationMessageId: string | null;
}

export function notificationExtra(item: NotificationItem): NotificationExtra {
  return {
    kind: 'notification',
    notificationId: item.id,
    friendshipId: item.friendshipId,
    serverId: item.serverId,
    channelId: item.channelId,
    messageId: item.messageId,
    conversationId: item.conversationId,
    conversationMessageId: item.conversationMessageId,
  };
}

/** Reads a click's `extra`; anything that is not one of ours yields null. */
export function readNotificationExtra(extra: unknown): NotificationExtra | null {
  if (extra === null || typeof extra !== 'object') return null;
  const record = extra as Record<string, unknown>;
  if (record.kind !== 'notification' || typeof record.notificationId !== 'string') return null;
  const id = (value: unknown) => (typeof value === 'string' ? value : null);
  return {
    kind: 'notification',
    notificationId: record.notificationId,
    friendshipId: id(record.friendshipId),
    serverId: id(record.serverId),
    channelId: id(record.channelId),
    messageId: id(record.messageId),
    conversationId: id(record.conversationId),
    conversationMessageId: id(record.conversationMessageId),
  };
}
