import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';

/**
 * A user's read position in a channel. Without a stored position, what arrived after the
 * user joined the server counts as unread (older history does not).
 */
export function readStateSnapshot(db: Db, userId: string, channelId: string) {
  const stored = db
    .prepare(
      `SELECT r.last_read_seq, r.last_read_at, m.id AS last_read_id FROM channel_read_states r
     LEFT JOIN messages m ON m.seq = r.last_read_seq WHERE r.user_id = ? AND r.channel_id = ?`,
    )
    .get(userId, channelId) as { last_read_seq: number; last_read_at: string; last_read_id: string | null } | undefined;
  const unreadFilter = stored
    ? { sql: 'seq > ?', arg: stored.last_read_seq as number | string }
    : {
        sql: `created_at > (SELECT joined_at FROM members WHERE user_id = ? AND server_id = (SELECT server_id FROM channels WHERE id = ?))`,
        arg: userId,
      };
  const args = stored ? [channelId, userId, unreadFilter.arg] : [channelId, userId, unreadFilter.arg, channelId];
  const unread = db
    .prepare(
      `SELECT COUNT(*) AS n, MIN(seq) AS first FROM messages WHERE channel_id = ? AND is_deleted = 0 AND author_id <> ? AND ${unreadFilter.sql}`,
    )
    .get(...args) as { n: number; first: number | null };
  const first =
    unread.first !== null
      ? (db.prepare(`SELECT id, created_at FROM messages WHERE seq = ?`).get(unread.first) as {
          id: string;
          created_at: string;
        })
      : null;
  return {
    channelId,
    unreadCount: unread.n,
    firstUnreadAt: first?.created_at ?? null,
    firstUnreadMessageId: first?.id ?? null,
    lastReadAt: stored?.last_read_at ?? null,
    lastReadMessageId: stored?.last_read_id ?? null,
  };
}

/** Moves the read position to a message; never backwards. */
export function markReadUpTo(db: Db, userId: string, channelId: string, seq: number): void {
  db.prepare(
    `INSERT INTO channel_read_states (user_id, channel_id, last_read_seq, last_read_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (user_id, channel_id) DO UPDATE SET last_read_seq = excluded.last_read_seq, last_read_at = excluded.last_read_at
     WHERE excluded.last_read_seq > channel_read_states.last_read_seq`,
  ).run(userId, channelId, seq, nowIso());
}

/** Sets the read position to just before a message (mark unread); may go backwards. */
export function markUnreadFrom(db: Db, userId: string, channelId: string, seq: number): void {
  db.prepare(
    `INSERT INTO channel_read_states (user_id, channel_id, last_read_seq, last_read_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (user_id, channel_id) DO UPDATE SET last_read_seq = excluded.last_read_seq, last_read_at = excluded.last_read_at`,
  ).run(userId, channelId, seq - 1, nowIso());
}
