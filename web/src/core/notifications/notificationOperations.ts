/**
 * Notification centre calls. The store changes first and the call is not waited for; when the
 * service refuses a mark-read, what it took away is given back so the badges do not lie.
 */
import { notificationApi } from '../api/notificationApi';
import type { ReadUndo } from './notificationCountRules';
import { useNotificationStore } from './notificationStore';

const store = () => useNotificationStore.getState();

function sendOrUndo(undo: ReadUndo, call: () => Promise<void>): Promise<void> {
  return call().catch((error: unknown) => {
    store().undoMarkRead(undo);
    console.warn('[notifications] mark read failed', error);
  });
}

/** Loads the centre; a failing load counts as an empty centre. */
export async function loadNotificationCenter(): Promise<void> {
  try {
    store().applyCenterSnapshot(await notificationApi.getCenter());
  } catch (error) {
    console.warn('[notifications] loading the notification centre failed', error);
    store().applyCenterSnapshot({ notifications: [], channelTagCounts: {}, unreadCount: 0 });
  }
}

export function markNotificationRead(notificationId: string): Promise<void> {
  const undo = store().markNotificationAsRead(notificationId);
  return sendOrUndo(undo, () => notificationApi.markAsRead(notificationId));
}

export function markChannelRead(channelId: string): Promise<void> {
  const undo = store().markChannelNotificationsAsRead(channelId);
  return sendOrUndo(undo, () => notificationApi.markChannelAsRead(channelId));
}

export function markConversationRead(conversationId: string): Promise<void> {
  const undo = store().markConversationNotificationsAsRead(conversationId);
  return sendOrUndo(undo, () => notificationApi.markConversationAsRead(conversationId));
}

export function markAllRead(): Promise<void> {
  const undo = store().markAllNotificationsAsRead();
  return sendOrUndo(undo, () => notificationApi.markAllAsRead());
}
