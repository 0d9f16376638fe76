import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { badRequest } from '../http/errors.js';
import { hasControlCharacter } from '../http/validate.js';

/**
 * Unicode emoji reactions on channel and conversation messages (message ids are unique across
 * both). Custom emojis do not exist in this service, so only unicode reactions are taken.
 */
export function ensureReactionTable(db: Db): void {
  db.exec(`CREATE TABLE IF NOT EXISTS message_reactions (
    message_id TEXT NOT NULL,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    emoji TEXT NOT NULL,
    created_at TEXT NOT NULL,
    PRIMARY KEY (message_id, user_id, emoji)
  )`);
}

export interface ReactionRecord {
  key: string;
  kind: 'unicode';
  unicodeEmoji: string;
  customEmoji: null;
  count: number;
  reactedByCurrentUser: boolean;
}

const MAX_EMOJI_LENGTH = 32;

/** The unicode emoji named by a request (body or query); anything that is not one is refused. */
export function readEmoji(source: Record<string, unknown>): string {
  if (typeof source.customEmojiId === 'string') {
    throw badRequest('reactions.emoji_not_found', 'Custom emojis are not available on this service.');
  }
  const emoji = source.unicodeEmoji;
  if (
    typeof emoji !== 'string' ||
    emoji.length === 0 ||
    emoji.length > MAX_EMOJI_LENGTH ||
    /\s/.test(emoji) ||
    hasControlCharacter(emoji) ||
    !/[^\p{ASCII}]/u.test(emoji)
  ) {
    throw badRequest('reactions.emoji_invalid', 'A valid emoji is required.');
  }
  return emoji;
}

/** Message id → its reactions in the order they were first used; flags for `viewerId` when given. */
export function reactionLists(db: Db, messageIds: string[], viewerId: string | null): Map<string, ReactionRecord[]> {
  const lists = new Map<string, ReactionRecord[]>();
  if (messageIds.length === 0) return lists;
  const rows = db
    .prepare(
      `SELECT message_id, emoji, COUNT(*) AS count, MAX(user_id = ?) AS mine, MIN(created_at) AS first
     FROM message_reactions WHERE message_id IN (${messageIds.map(() => '?').join(',')})
     GROUP BY message_id, emoji ORDER BY first, emoji`,
    )
    .all(viewerId ?? '', ...messageIds) as { message_id: string; emoji: string; count: number; mine: number }[];
  for (const row of rows) {
    const entry: ReactionRecord = {
      key: row.emoji,
      kind: 'unicode',
      unicodeEmoji: row.emoji,
      customEmoji: null,
      count: row.count,
      reactedByCurrentUser: viewerId !== null && row.mine === 1,
    };
    lists.set(row.message_id, [...(lists.get(row.message_id) ?? []), entry]);
  }
  return lists;
}

/** How many different emoji one message carries at most; it bounds every reaction list sent out. */
export const MAX_DISTINCT_REACTIONS = 20;

/** Adds the reaction; a new emoji is refused once the message carries the most it may. */
export function addReaction(db: Db, messageId: string, userId: string, emoji: string): void {
  const { kinds, present } = db
    .prepare(
      `SELECT COUNT(DISTINCT emoji) AS kinds, MAX(emoji = ?) AS present FROM message_reactions WHERE message_id = ?`,
    )
    .get(emoji, messageId) as { kinds: number; present: number | null };
  if (present !== 1 && kinds >= MAX_DISTINCT_REACTIONS) {
    throw badRequest('reactions.limit_reached', 'This message cannot take more different reactions.', {
      limit: MAX_DISTINCT_REACTIONS,
    });
  }
  db.prepare(
    `INSERT OR IGNORE INTO message_reactions (message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?)`,
  ).run(messageId, userId, emoji, nowIso());
}

export function removeReaction(db: Db, messageId: string, userId: string, emoji: string): void {
  db.prepare(`DELETE FROM message_reactions WHERE message_id = ? AND user_id = ? AND emoji = ?`).run(
    messageId,
    userId,
    emoji,
  );
}

export function clearReactions(db: Db, messageId: string): void {
  db.prepare(`DELETE FROM message_reactions WHERE message_id = ?`).run(messageId);
}

/** Who reacted to a message with an emoji, in the order they did. */
export function reactionUsers(db: Db, messageId: string, emoji: string) {
  return db
    .prepare(
      `SELECT u.id, u.display_name, u.username, u.avatar_url FROM message_reactions r JOIN users u ON u.id = r.user_id
     WHERE r.message_id = ? AND r.emoji = ? ORDER BY r.created_at`,
    )
    .all(messageId, emoji) as { id: string; display_name: string; username: string; avatar_url: string | null }[];
}
