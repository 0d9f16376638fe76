import { create } from '../store';
import type { NotificationCenter, NotificationItem } from '../api/types';
import {
  clampUnread,
  countsAsTag,
  lowerTagCount,
  markedRead,
  NOTHING_TO_UNDO,
  positiveCounts,
  raiseTagCounts,
  sortNewestFirst,
  type ReadUndo,
  type TagCounts,
} from './notificationCountRules';

export interface NotificationFields {
  /** Newest first. */
  notifications: NotificationItem[];
  /** Channel id → unread mentions there (positive counts only). */
  channelTagCounts: TagCounts;
  /** Unread notifications, never below 0. */
  unreadCount: number;
  /** A snapshot or a live update has arrived. */
  hydrated: boolean;
}

export interface CountsSnapshot {
  unreadCount: number;
  channelTagCounts: Record<string, unknown>;
}

export interface NotificationActions {
  applyCenterSnapshot(snapshot: NotificationCenter): void;
  applyCountsSnapshot(counts: CountsSnapshot): void;
  upsertNotification(item: NotificationItem): void;
  /** Each mark-read returns what it took away, for `undoMarkRead` when the service refuses. */
  markNotificationAsRead(notificationId: string): ReadUndo;
  markChannelNotificationsAsRead(channelId: string): ReadUndo;
  markConversationNotificationsAsRead(conversationId: string): ReadUndo;
  markAllNotificationsAsRead(): ReadUndo;
  /** Makes those items unread again and gives the counts back. */
  undoMarkRead(undo: ReadUndo): void;
  reset(): void;
}

export type NotificationState = NotificationFields & NotificationActions;

export const initialNotificationState = (): NotificationFields => ({
  notifications: [],
  channelTagCounts: {},
  unreadCount: 0,
  hydrated: false,
});

const nowIso = () => new Date().toISOString();

export const useNotificationStore = create<NotificationState>()((set, get) => {
  /** Marks the unread items that `pick` selects; the tag counts are left to the caller. */
  const markUnreadWhere = (pick: (item: NotificationItem) => boolean) => {
    const now = nowIso();
    const marked: NotificationItem[] = [];
    const notifications = get().notifications.map((item) => {
      if (item.isRead || !pick(item)) return item;
      marked.push(item);
      return markedRead(item, now);
    });
    return { notifications, marked };
  };

  return {
    ...initialNotificationState(),

    applyCenterSnapshot: (snapshot) =>
      set({
        notifications: sortNewestFirst(snapshot.notifications ?? []),
        channelTagCounts: positiveCounts(snapshot.channelTagCounts ?? {}),
        unreadCount: clampUnread(snapshot.unreadCount),
        hydrated: true,
      }),

    applyCountsSnapshot: (counts) =>
      set({
        unreadCount: clampUnread(counts.unreadCount),
        channelTagCounts: positiveCounts(counts.channelTagCounts ?? {}),
        hydrated: true,
      }),

    upsertNotification: (item) => {
      const s = get();
      const existing = s.notifications.find((n) => n.id === item.id);
      let unreadCount = s.unreadCount;
      if (!item.isRead && (!existing || existing.isRead)) unreadCount += 1;
      else if (item.isRead && existing && !existing.isRead) unreadCount = Math.max(0, unreadCount - 1);
      const others = existing ? s.notifications.filter((n) => n.id !== item.id) : s.notifications;
      set({ notifications: sortNewestFirst([item, ...others]), unreadCount, hydrated: true });
    },

    markNotificationAsRead: (notificationId) => {
      const { notifications, marked } = markUnreadWhere((item) => item.id === notificationId);
      if (marked.length === 0) return NOTHING_TO_UNDO;
      const item = marked[0];
      const s = get();
      const channelTagCounts = countsAsTag(item)
        ? lowerTagCount(s.channelTagCounts, item.channelId, 1)
        : s.channelTagCounts;
      const lowered = channelTagCounts !== s.channelTagCounts && item.channelId ? { [item.channelId]: 1 } : {};
      const unreadCount = Math.max(0, s.unreadCount - 1);
      set({ notifications, channelTagCounts, unreadCount });
      return { ids: [item.id], tagCounts: lowered, unread: s.unreadCount - unreadCount };
    },

    markChannelNotificationsAsRead: (channelId) => {
      const s = get();
      const { notifications, marked } = markUnreadWhere((item) => item.channelId === channelId);
      const removed = s.channelTagCounts[channelId] ?? 0;
      if (marked.length === 0 && removed === 0) return NOTHING_TO_UNDO;
      const channelTagCounts = { ...s.channelTagCounts };
      delete channelTagCounts[channelId];
      const unreadCount = Math.max(0, s.unreadCount - marked.length);
      set({ notifications, channelTagCounts, unreadCount });
      return {
        ids: marked.map((n) => n.id),
        tagCounts: removed > 0 ? { [channelId]: removed } : {},
        unread: s.unreadCount - unreadCount,
      };
    },

    markConversationNotificationsAsRead: (conversationId) => {
      const s = get();
      const { notifications, marked } = markUnreadWhere((item) => item.conversationId === conversationId);
      if (marked.length === 0) return NOTHING_TO_UNDO;
      const unreadCount = Math.max(0, s.unreadCount - marked.length);
      set({ notifications, unreadCount });
      return { ids: marked.map((n) => n.id), tagCounts: {}, unread: s.unreadCount - unreadCount };
    },

    markAllNotificationsAsRead: () => {
      const s = get();
      const { notifications, marked } = markUnreadWhere(() => true);
      set({ notifications, channelTagCounts: {}, unreadCount: 0 });
      return { ids: marked.map((n) => n.id), tagCounts: { ...s.channelTagCounts }, unread: s.unreadCount };
    },

    undoMarkRead: (undo) => {
      if (undo.ids.length === 0 && undo.unread === 0 && Object.keys(undo.tagCounts).length === 0) return;
      const ids = new Set(undo.ids);
      const s = get();
      set({
        notifications: s.notifications.map((item) =>
          ids.has(item.id) && item.isRead ? { ...item, isRead: false, readAt: null } : item,
        ),
        channelTagCounts: raiseTagCounts(s.channelTagCounts, undo.tagCounts),
        unreadCount: s.unreadCount + undo.unread,
      });
    },

    reset: () => set(initialNotificationState()),
  };
});

export const selectUnreadNotificationCount = (state: NotificationFields): number => state.unreadCount;
export const selectChannelTagCount =
  (channelId: string | null) =>
  (state: NotificationFields): number =>
    (channelId && state.channelTagCounts[channelId]) || 0;
