import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { notFound } from '../http/errors.js';
import type { ConversationMessageRow } from './messages.js';
import type { UserRow } from './users.js';

export interface ConversationRow {
  id: string;
  type: 'direct' | 'group';
  name: string;
  owner_id: string | null;
  created_at: string;
  updated_at: string;
}

/** The key that makes a direct conversation unique per pair of users, whoever opened it. */
export const directKey = (a: string, b: string) => [a, b].sort().join(':');

export function findConversation(db: Db, id: string): ConversationRow | undefined {
  return db.prepare(`SELECT * FROM conversations WHERE id = ?`).get(id) as ConversationRow | undefined;
}

export function findDirectConversation(db: Db, a: string, b: string): ConversationRow | undefined {
  return db.prepare(`SELECT * FROM conversations WHERE direct_key = ?`).get(directKey(a, b)) as
    ConversationRow | undefined;
}

export function directConversationId(db: Db, a: string, b: string): string | null {
  return findDirectConversation(db, a, b)?.id ?? null;
}

/** The conversations a user belongs to. */
export function memberConversations(db: Db, userId: string): ConversationRow[] {
  return db
    .prepare(
      `SELECT c.* FROM conversations c JOIN conversation_members m ON m.conversation_id = c.id WHERE m.user_id = ?`,
    )
    .all(userId) as ConversationRow[];
}

export function isConversationMember(db: Db, conversationId: string, userId: string): boolean {
  return !!db
    .prepare(`SELECT 1 FROM conversation_members WHERE conversation_id = ? AND user_id = ?`)
    .get(conversationId, userId);
}

/** A conversation the user belongs to; others answer like missing ones. */
export function requireConversation(
  db: Db,
  conversationId: string,
  userId: string,
  code = 'voice.conversation_not_found',
): ConversationRow {
  const row = db
    .prepare(
      `SELECT c.* FROM conversations c JOIN conversation_members m ON m.conversation_id = c.id AND m.user_id = ? WHERE c.id = ?`,
    )
    .get(userId, conversationId) as ConversationRow | undefined;
  if (!row) throw notFound(code, 'The conversation could not be found.');
  return row;
}

/** Member ids in the order they joined. */
export function conversationMemberIds(db: Db, conversationId: string): string[] {
  return (
    db
      .prepare(`SELECT user_id FROM conversation_members WHERE conversation_id = ? ORDER BY joined_at`)
      .all(conversationId) as { user_id: string }[]
  ).map((r) => r.user_id);
}

/** Members in the order they joined. */
export function conversationMembers(db: Db, conversationId: string): UserRow[] {
  return db
    .prepare(
      `SELECT u.* FROM conversation_members m JOIN users u ON u.id = m.user_id WHERE m.conversation_id = ? ORDER BY m.joined_at`,
    )
    .all(conversationId) as UserRow[];
}

function addMembers(db: Db, conversationId: string, userIds: readonly string[], at: string): void {
  const add = db.prepare(`INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?, ?, ?)`);
  for (const userId of userIds) add.run(conversationId, userId, at);
}

export function createDirectConversation(db: Db, userId: string, otherId: string): ConversationRow {
  const id = newId();
  const now = nowIso();
  db.transaction(() => {
    db.prepare(
      `INSERT INTO conversations (id, type, name, direct_key, created_at, updated_at) VALUES (?, 'direct', '', ?, ?, ?)`,
    ).run(id, directKey(userId, otherId), now, now);
    addMembers(db, id, [userId, otherId], now);
  })();
  return findConversation(db, id)!;
}

export function createGroupConversation(
  db: Db,
  ownerId: string,
  name: string,
  otherIds: readonly string[],
): ConversationRow {
  const id = newId();
  const now = nowIso();
  db.transaction(() => {
    db.prepare(
      `INSERT INTO conversations (id, type, name, owner_id, created_at, updated_at) VALUES (?, 'group', ?, ?, ?, ?)`,
    ).run(id, name, ownerId, now, now);
    addMembers(db, id, [ownerId, ...otherIds], now);
  })();
  return findConversation(db, id)!;
}

/** Adds people; a direct conversation becomes a group that the one who added them owns. */
export function addConversationMembers(
  db: Db,
  conversationId: string,
  actorId: string,
  name: string,
  userIds: readonly string[],
): ConversationRow {
  const now = nowIso();
  db.transaction(() => {
    db.prepare(
      `UPDATE conversations SET type = 'group', direct_key = NULL, name = ?, owner_id = COALESCE(owner_id, ?), updated_at = ? WHERE id = ?`,
    ).run(name, actorId, now, conversationId);
    addMembers(db, conversationId, userIds, now);
  })();
  return findConversation(db, conversationId)!;
}

export function renameConversation(db: Db, conversationId: string, name: string): ConversationRow {
  db.prepare(`UPDATE conversations SET name = ?, updated_at = ? WHERE id = ?`).run(name, nowIso(), conversationId);
  return findConversation(db, conversationId)!;
}

/** A message of the conversation that is still there. */
export function requireConversationMessage(db: Db, conversationId: string, messageId: string): ConversationMessageRow {
  const row = db
    .prepare(`SELECT * FROM conversation_messages WHERE id = ? AND conversation_id = ? AND is_deleted = 0`)
    .get(messageId, conversationId) as ConversationMessageRow | undefined;
  if (!row) throw notFound('messages.message_not_found', 'The message could not be found.');
  return row;
}

/** The newest message still there, if any. */
export function lastConversationMessage(db: Db, conversationId: string): ConversationMessageRow | undefined {
  return db
    .prepare(
      `SELECT * FROM conversation_messages WHERE conversation_id = ? AND is_deleted = 0 ORDER BY seq DESC LIMIT 1`,
    )
    .get(conversationId) as ConversationMessageRow | undefined;
}

/** Stores a message and moves the conversation's last activity; returns the message id. */
export function insertConversationMessage(
  db: Db,
  conversationId: string,
  authorId: string,
  content: string,
  replyToId: string | null,
): string {
  const id = newId();
  const now = nowIso();
  db.prepare(
    `INSERT INTO conversation_messages (id, conversation_id, author_id, content, reply_to_id, created_at) VALUES (?, ?, ?, ?, ?, ?)`,
  ).run(id, conversationId, authorId, content, replyToId, now);
  db.prepare(`UPDATE conversations SET updated_at = ? WHERE id = ?`).run(now, conversationId);
  return id;
}

export function editConversationMessage(db: Db, messageId: string, content: string): void {
  db.prepare(`UPDATE conversation_messages SET content = ?, edited_at = ? WHERE id = ?`).run(
    content,
    nowIso(),
    messageId,
  );
}

/** Keeps the message as a tombstone without its text. */
export function deleteConversationMessage(db: Db, messageId: string): void {
  db.prepare(`UPDATE conversation_messages SET is_deleted = 1, content = '' WHERE id = ?`).run(messageId);
}
