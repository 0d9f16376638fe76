/** Pure helpers for the notification list and its counts. */
import type { NotificationItem } from '../api/types';

export type TagCounts = Record<string, number>;

/** What a mark-read took away, so a refused call can give it back. */
export interface ReadUndo {
  ids: string[];
  /** Channel id → how much its tag count was lowered. */
  tagCounts: TagCounts;
  unread: number;
}

export const NOTHING_TO_UNDO: ReadUndo = Object.freeze({ ids: [], tagCounts: {}, unread: 0 }) as ReadUndo;

/** Newest `createdAt` first; equal times keep their order. */
export function sortNewestFirst(items: readonly NotificationItem[]): NotificationItem[] {
  return [...items].sort((a, b) => timeOf(b.createdAt) - timeOf(a.createdAt));
}

function timeOf(value: string): number {
  const ms = Date.parse(value);
  return Number.isFinite(ms) ? ms : 0;
}

/** Keeps only positive whole counts. */
export function positiveCounts(counts: Record<string, unknown>): TagCounts {
  const out: TagCounts = {};
  for (const [channelId, count] of Object.entries(counts)) {
    if (typeof count === 'number' && Number.isFinite(count) && count > 0) out[channelId] = count;
  }
  return out;
}

export const clampUnread = (count: unknown): number =>
  typeof count === 'number' && Number.isFinite(count) && count > 0 ? Math.floor(count) : 0;

/**
 * Lowers one channel's count; nothing changes without a channel or with a non-positive amount,
 * and a count that reaches 0 leaves the map. The same map comes back when nothing changed.
 */
export function lowerTagCount(counts: TagCounts, channelId: string | null, amount: number): TagCounts {
  if (!channelId || !(amount > 0) || !(channelId in counts)) return counts;
  const next = { ...counts };
  const left = Math.max(0, counts[channelId] - amount);
  if (left === 0) delete next[channelId];
  else next[channelId] = left;
  return next;
}

/** Adds counts back (undo of lowering). */
export function raiseTagCounts(counts: TagCounts, added: TagCounts): TagCounts {
  const entries = Object.entries(added).filter(([, amount]) => amount > 0);
  if (entries.length === 0) return counts;
  const next = { ...counts };
  for (const [channelId, amount] of entries) next[channelId] = (next[channelId] ?? 0) + amount;
  return next;
}

/** Only mention notifications make up a channel's tag count. */
export const countsAsTag = (item: NotificationItem): boolean => item.type === 'channelTag';

export function markedRead(item: NotificationItem, now: string): NotificationItem {
  return { ...item, isRead: true, readAt: item.readAt ?? now };
}
