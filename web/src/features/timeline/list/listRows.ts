// How a message list reads: which rows carry a header, which count as unread and where the
// "New" divider and day separators stand. Pure, so the list only renders what this decides.

export const GROUP_GAP_MS = 300_000;

export interface RowMessage {
  id: string;
  authorId: string;
  createdAt: string;
}

export interface UnreadContext {
  ownUserId: string | null;
  /** When the user joined the server; messages up to it are never new to them. */
  joinedAt: string | null;
  firstUnreadMessageId: string | null;
  firstUnreadAt: string | null;
}

export interface ListRow<M extends RowMessage> {
  message: M;
  /** Avatar, name and time; otherwise a continuation with only the compact time. */
  showsHeader: boolean;
  unreadRecent: boolean;
  /** The "New" divider stands before this row. */
  newDivider: boolean;
  /** A day separator stands before this row (first row, or a new calendar day). */
  dayDivider: boolean;
}

const timeOf = (iso: string | null | undefined): number => (iso ? Date.parse(iso) : Number.NaN);

const sameDay = (a: number, b: number) => {
  const x = new Date(a);
  const y = new Date(b);
  return x.getFullYear() === y.getFullYear() && x.getMonth() === y.getMonth() && x.getDate() === y.getDate();
};

/** First of the list, another author, or more than 300 s after the same author's previous message. */
export function showsHeader(previous: RowMessage | undefined, message: RowMessage): boolean {
  if (!previous || previous.authorId !== message.authorId) return true;
  const gap = timeOf(message.createdAt) - timeOf(previous.createdAt);
  return !(gap <= GROUP_GAP_MS);
}

export function isUnreadRecent(message: RowMessage, context: UnreadContext): boolean {
  if (context.ownUserId !== null && message.authorId === context.ownUserId) return false;
  const at = timeOf(message.createdAt);
  if (Number.isNaN(at)) return false;
  const joined = timeOf(context.joinedAt);
  if (!Number.isNaN(joined) && at <= joined) return false;
  if (context.firstUnreadMessageId !== null && message.id === context.firstUnreadMessageId) return true;
  const firstUnread = timeOf(context.firstUnreadAt);
  return !Number.isNaN(firstUnread) && at > firstUnread;
}

export function buildRows<M extends RowMessage>(messages: readonly M[], context: UnreadContext): ListRow<M>[] {
  const rows: ListRow<M>[] = [];
  messages.forEach((message, index) => {
    const previous = index > 0 ? messages[index - 1] : undefined;
    const unreadRecent = isUnreadRecent(message, context);
    const previousRow = rows[index - 1];
    const at = timeOf(message.createdAt);
    const dayDivider = !previous || (!Number.isNaN(at) && !sameDay(timeOf(previous.createdAt), at));
    rows.push({
      message,
      // A new day always opens with a full header, so the date separator never splits a group.
      showsHeader: showsHeader(previous, message) || dayDivider,
      unreadRecent,
      newDivider: unreadRecent && !previousRow?.unreadRecent,
      dayDivider,
    });
  });
  return rows;
}

/** Hour and minute for today's messages; the date too for any other day. */
export function isToday(iso: string, now: number = Date.now()): boolean {
  const at = timeOf(iso);
  return !Number.isNaN(at) && sameDay(at, now);
}
