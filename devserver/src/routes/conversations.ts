import type { FastifyInstance } from 'fastify';
import { newId, nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { areFriends, directKey, isBlockedEitherWay } from '../domain/friends.js';
import { contextMessages, pageMessages, readContent, type ConversationMessageRow } from '../domain/messages.js';
import { RateLimiter } from '../domain/rateLimit.js';
import { requireUser, userSummary, type UserRow } from '../domain/users.js';
import { badRequest, conflict, forbidden, notFound, tooManyRequests } from '../http/errors.js';
import { asBody, optionalString, queryInt, stringList } from '../http/validate.js';
import { conversationGroup, userGroup } from '../hub/groups.js';

interface ConversationRow {
  id: string;
  type: 'direct' | 'group';
  name: string;
  owner_id: string | null;
  created_at: string;
  updated_at: string;
}

type ConversationParams = { Params: { conversationId: string } };
type MessageParams = { Params: { conversationId: string; messageId: string } };

const GROUP_MAX_MEMBERS = 10;
const NAME_MAX = 100;

export function registerConversationRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const sendLimiter = new RateLimiter(20, 10_000);

  const memberIdsOf = (conversationId: string) =>
    (db.prepare(`SELECT user_id FROM conversation_members WHERE conversation_id = ? ORDER BY joined_at`).all(conversationId) as { user_id: string }[]).map((r) => r.user_id);

  /** A conversation the caller belongs to; others answer like missing ones. */
  const requireConversation = (conversationId: string, userId: string): ConversationRow => {
    const row = db.prepare(
      `SELECT c.* FROM conversations c JOIN conversation_members m ON m.conversation_id = c.id AND m.user_id = ? WHERE c.id = ?`,
    ).get(userId, conversationId) as ConversationRow | undefined;
    if (!row) throw notFound('voice.conversation_not_found', 'The conversation could not be found.');
    return row;
  };

  const findMessage = (conversationId: string, messageId: string) => {
    const row = db.prepare(`SELECT * FROM conversation_messages WHERE id = ? AND conversation_id = ? AND is_deleted = 0`)
      .get(messageId, conversationId) as ConversationMessageRow | undefined;
    if (!row) throw notFound('messages.message_not_found', 'The message could not be found.');
    return row;
  };

  const summary = (row: ConversationRow) => {
    const members = (db.prepare(
      `SELECT u.* FROM conversation_members m JOIN users u ON u.id = m.user_id WHERE m.conversation_id = ? ORDER BY m.joined_at`,
    ).all(row.id) as UserRow[]).map((u) => ({ ...userSummary(u, ctx.hub.isConnected(u.id)), isOwner: u.id === row.owner_id }));
    const last = db.prepare(`SELECT * FROM conversation_messages WHERE conversation_id = ? AND is_deleted = 0 ORDER BY seq DESC LIMIT 1`)
      .get(row.id) as ConversationMessageRow | undefined;
    return {
      id: row.id,
      type: row.type,
      name: row.name,
      members,
      lastMessage: last ? ctx.records.conversationMessages([last])[0]! : null,
      lastMessageAt: last?.created_at ?? null,
      updatedAt: row.updated_at,
    };
  };

  /** Everyone in the conversation hears of it, in its group and on their own channel. */
  const audience = (conversationId: string) => [conversationGroup(conversationId), ...memberIdsOf(conversationId).map(userGroup)];
  const announceUpdate = (conversationId: string) => ctx.hub.send(audience(conversationId), 'ConversationUpdated', { conversationId });

  app.get('/conversations', async (request) => {
    const rows = db.prepare(
      `SELECT c.* FROM conversations c JOIN conversation_members m ON m.conversation_id = c.id WHERE m.user_id = ?`,
    ).all(request.auth.userId) as ConversationRow[];
    return rows.map(summary).sort((a, b) => (b.lastMessageAt ?? b.updatedAt).localeCompare(a.lastMessageAt ?? a.updatedAt));
  });

  app.get<ConversationParams>('/conversations/:conversationId', async (request) =>
    summary(requireConversation(request.params.conversationId, request.auth.userId)));

  app.post<{ Params: { userId: string } }>('/conversations/direct/:userId', async (request) => {
    const userId = request.auth.userId;
    const otherId = request.params.userId;
    if (otherId === userId) throw badRequest('common.request_invalid', 'You cannot message yourself.');
    const other = db.prepare(`SELECT * FROM users WHERE id = ?`).get(otherId) as UserRow | undefined;
    if (!other) throw notFound('voice.conversation_participant_unavailable', 'The user could not be found.');
    const existing = db.prepare(`SELECT * FROM conversations WHERE direct_key = ?`).get(directKey(userId, otherId)) as ConversationRow | undefined;
    if (existing) return summary(existing);
    if (isBlockedEitherWay(db, userId, otherId)) throw forbidden('messages.direct_message_blocked', 'You cannot message this user.');
    if (!other.allow_dm_non_friends && !areFriends(db, userId, otherId)) {
      throw forbidden('invites.direct_message_disabled', 'This user only accepts messages from friends.');
    }
    const id = newId();
    const now = nowIso();
    db.transaction(() => {
      db.prepare(`INSERT INTO conversations (id, type, name, direct_key, created_at, updated_at) VALUES (?, 'direct', '', ?, ?, ?)`)
        .run(id, directKey(userId, otherId), now, now);
      const add = db.prepare(`INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?, ?, ?)`);
      add.run(id, userId, now);
      add.run(id, otherId, now);
    })();
    announceUpdate(id);
    return summary(db.prepare(`SELECT * FROM conversations WHERE id = ?`).get(id) as ConversationRow);
  });

  app.post('/conversations/group', async (request) => {
    const userId = request.auth.userId;
    const body = asBody(request.body);
    const others = readGroupMembers(body, 'memberUserIds', userId);
    const name = readName(body.name);
    const id = newId();
    const now = nowIso();
    db.transaction(() => {
      db.prepare(`INSERT INTO conversations (id, type, name, owner_id, created_at, updated_at) VALUES (?, 'group', ?, ?, ?, ?)`)
        .run(id, name, userId, now, now);
      const add = db.prepare(`INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?, ?, ?)`);
      for (const uid of [userId, ...others]) add.run(id, uid, now);
    })();
    announceUpdate(id);
    return summary(db.prepare(`SELECT * FROM conversations WHERE id = ?`).get(id) as ConversationRow);
  });

  app.post<ConversationParams>('/conversations/:conversationId/members', async (request) => {
    const userId = request.auth.userId;
    const conversation = requireConversation(request.params.conversationId, userId);
    const body = asBody(request.body);
    const present = new Set(memberIdsOf(conversation.id));
    const added = readGroupMembers(body, 'userIds', userId).filter((uid) => !present.has(uid));
    if (present.size + added.length > GROUP_MAX_MEMBERS) throw badRequest('common.request_invalid', `A group holds at most ${GROUP_MAX_MEMBERS} members.`);
    const name = body.name === undefined ? conversation.name : readName(body.name);
    const now = nowIso();
    db.transaction(() => {
      // Adding people to a direct conversation turns it into a group that the caller owns.
      db.prepare(`UPDATE conversations SET type = 'group', direct_key = NULL, name = ?, owner_id = COALESCE(owner_id, ?), updated_at = ? WHERE id = ?`)
        .run(name, userId, now, conversation.id);
      const add = db.prepare(`INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?, ?, ?)`);
      for (const uid of added) add.run(conversation.id, uid, now);
    })();
    const actor = requireUser(db, userId);
    for (const uid of added) {
      ctx.notifications.create({ userId: uid, type: 'conversation_member_added', actorId: userId, conversationId: conversation.id,
        title: `${actor.display_name} added you to a group`, body: name || 'Group conversation' });
    }
    announceUpdate(conversation.id);
    return summary(db.prepare(`SELECT * FROM conversations WHERE id = ?`).get(conversation.id) as ConversationRow);
  });

  app.patch<ConversationParams>('/conversations/:conversationId', async (request) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    if (conversation.type !== 'group') throw badRequest('common.request_invalid', 'Only group conversations have a name.');
    db.prepare(`UPDATE conversations SET name = ?, updated_at = ? WHERE id = ?`).run(readName(asBody(request.body).name), nowIso(), conversation.id);
    announceUpdate(conversation.id);
    return summary(db.prepare(`SELECT * FROM conversations WHERE id = ?`).get(conversation.id) as ConversationRow);
  });

  app.get<ConversationParams>('/conversations/:conversationId/messages', async (request) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    const query = request.query as Record<string, unknown>;
    const before = typeof query.before === 'string' && query.before ? findMessage(conversation.id, query.before).seq : null;
    const page = pageMessages<ConversationMessageRow>(db, 'conversation_messages', 'conversation_id', conversation.id, before, queryInt(query.limit, 50, 1, 100));
    return { messages: ctx.records.conversationMessages(page.rows, request.auth.userId), hasMore: page.hasMore, oldestId: page.oldestId };
  });

  app.get<MessageParams>('/conversations/:conversationId/messages/:messageId/context', async (request) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    const target = findMessage(conversation.id, request.params.messageId);
    const query = request.query as Record<string, unknown>;
    const around = contextMessages<ConversationMessageRow>(db, 'conversation_messages', 'conversation_id', conversation.id, target.seq,
      queryInt(query.before, 25, 0, 100), queryInt(query.after, 25, 0, 100));
    return { messages: ctx.records.conversationMessages(around.rows, request.auth.userId), hasOlder: around.hasOlder, messageId: target.id };
  });

  app.post<ConversationParams>('/conversations/:conversationId/messages', async (request) => {
    const userId = request.auth.userId;
    const conversation = requireConversation(request.params.conversationId, userId);
    const members = memberIdsOf(conversation.id);
    if (conversation.type === 'direct' && members.some((uid) => uid !== userId && isBlockedEitherWay(db, userId, uid))) {
      throw forbidden('messages.direct_message_blocked', 'You cannot message this user.');
    }
    const body = asBody(request.body);
    const content = readContent(body.content, false);
    const replyToId = optionalString(body, 'replyToMessageId') ?? null;
    if (replyToId) findMessage(conversation.id, replyToId);
    const wait = sendLimiter.hit(userId);
    if (wait !== null) throw tooManyRequests('messages.rate_limited', 'You are sending messages too fast.', wait);
    const id = newId();
    const now = nowIso();
    db.prepare(`INSERT INTO conversation_messages (id, conversation_id, author_id, content, reply_to_id, created_at) VALUES (?, ?, ?, ?, ?, ?)`)
      .run(id, conversation.id, userId, content, replyToId, now);
    db.prepare(`UPDATE conversations SET updated_at = ? WHERE id = ?`).run(now, conversation.id);
    const message = ctx.records.conversationMessages([findMessage(conversation.id, id)])[0]!;
    ctx.hub.send(audience(conversation.id), 'ConversationMessageCreated', message);
    const author = requireUser(db, userId);
    for (const uid of members.filter((m) => m !== userId)) {
      ctx.notifications.create({
        userId: uid, type: 'conversation_message_received', actorId: userId, conversationId: conversation.id,
        conversationMessageId: id, title: author.display_name, body: content,
      });
    }
    return message;
  });

  app.patch<MessageParams>('/conversations/:conversationId/messages/:messageId', async (request) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    const row = findMessage(conversation.id, request.params.messageId);
    if (row.author_id !== request.auth.userId) throw forbidden('messages.operation_forbidden', 'Only the author can edit a message.');
    db.prepare(`UPDATE conversation_messages SET content = ?, edited_at = ? WHERE id = ?`)
      .run(readContent(asBody(request.body).content, false), nowIso(), row.id);
    const message = ctx.records.conversationMessages([findMessage(conversation.id, row.id)])[0]!;
    ctx.hub.send(audience(conversation.id), 'ConversationMessageUpdated', message);
    return message;
  });

  app.delete<MessageParams>('/conversations/:conversationId/messages/:messageId', async (request, reply) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    const row = findMessage(conversation.id, request.params.messageId);
    if (row.author_id !== request.auth.userId) throw forbidden('messages.operation_forbidden', 'Only the author can delete a message.');
    db.prepare(`UPDATE conversation_messages SET is_deleted = 1, content = '' WHERE id = ?`).run(row.id);
    db.prepare(`DELETE FROM notifications WHERE conversation_message_id = ? AND is_read = 0 RETURNING user_id`).all(row.id)
      .forEach((r) => ctx.notifications.publishCounts((r as { user_id: string }).user_id));
    ctx.hub.send(audience(conversation.id), 'ConversationMessageDeleted', { conversationId: conversation.id, messageId: row.id });
    return reply.status(204).send();
  });

  app.post<MessageParams>('/conversations/:conversationId/messages/:messageId/report', async (request, reply) => {
    const conversation = requireConversation(request.params.conversationId, request.auth.userId);
    const row = findMessage(conversation.id, request.params.messageId);
    if (row.author_id === request.auth.userId) throw badRequest('messages.self_report_forbidden', 'You cannot report your own message.');
    const reason = optionalString(asBody(request.body), 'reason')?.trim() || null;
    if (reason && reason.length > 500) throw badRequest('messages.report_reason_too_long', 'The report reason must be 500 characters or fewer.');
    const inserted = db.prepare(`INSERT OR IGNORE INTO message_reports (message_id, reporter_id, reason, created_at) VALUES (?, ?, ?, ?)`)
      .run(row.id, request.auth.userId, reason, nowIso()).changes;
    if (!inserted) throw conflict('messages.report_already_exists', 'You have already reported this message.');
    return reply.status(204).send();
  });

  /** Group members must be existing friends of the caller and not blocked. */
  function readGroupMembers(body: Record<string, unknown>, key: string, userId: string): string[] {
    const ids = [...new Set(stringList(body, key, GROUP_MAX_MEMBERS))].filter((id) => id !== userId);
    if (ids.length === 0) throw badRequest('common.request_invalid', 'Pick at least one person.');
    if (ids.length + 1 > GROUP_MAX_MEMBERS) throw badRequest('common.request_invalid', `A group holds at most ${GROUP_MAX_MEMBERS} members.`);
    for (const id of ids) {
      if (!areFriends(db, userId, id) || isBlockedEitherWay(db, userId, id)) {
        throw forbidden('voice.conversation_participant_unavailable', 'Only friends can be added to a group.');
      }
    }
    return ids;
  }
}

function readName(raw: unknown): string {
  if (raw === undefined || raw === null) return '';
  if (typeof raw !== 'string' || raw.trim().length > NAME_MAX) throw badRequest('common.request_invalid', `A name holds at most ${NAME_MAX} characters.`);
  return raw.trim();
}
