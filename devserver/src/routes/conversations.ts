import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import {
  addConversationMembers,
  conversationMemberIds,
  conversationMembers,
  createDirectConversation,
  createGroupConversation,
  deleteConversationMessage,
  editConversationMessage,
  findDirectConversation,
  insertConversationMessage,
  lastConversationMessage,
  memberConversations,
  renameConversation,
  requireConversation,
  requireConversationMessage,
  type ConversationRow,
} from '../domain/conversations.js';
import { areFriends, isBlockedEitherWay } from '../domain/friends.js';
import { createInvite } from '../domain/invites.js';
import { findMember } from '../domain/members.js';
import { readLinkPreview, storeLinkPreview, type LinkPreviewRecord } from '../domain/messageExtras.js';
import { requirePermission, requireServerAccess } from '../domain/servers.js';
import { inviteRecord } from './invites.js';
import { previewForContent } from '../domain/testPages.js';
import { contextMessages, pageMessages, readContent, type ConversationMessageRow } from '../domain/messages.js';
import { findUser, requireUser, userSummary } from '../domain/users.js';
import { badRequest, conflict, forbidden, notFound } from '../http/errors.js';
import { asBody, optionalId, queryInt, requireSafeName, stringList } from '../http/validate.js';
import { conversationGroup, userGroup } from '../hub/groups.js';

type ConversationParams = { Params: { conversationId: string } };
type MessageParams = { Params: { conversationId: string; messageId: string } };

const GROUP_MAX_MEMBERS = 10;
const NAME_MAX = 100;
const DIRECT_INVITE_HOURS = 24;
/** A message with this prefix and a code shows as an invite card in the client. */
export const INVITE_MESSAGE_PREFIX = 'korvath-invite:';

export function registerConversationRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  const memberIdsOf = (conversationId: string) => conversationMemberIds(db, conversationId);
  const findMessage = (conversationId: string, messageId: string) =>
    requireConversationMessage(db, conversationId, messageId);

  const summary = (row: ConversationRow) => {
    const members = conversationMembers(db, row.id).map((u) => ({
      ...userSummary(u, ctx.hub.isConnected(u.id)),
      isOwner: u.id === row.owner_id,
    }));
    const last = lastConversationMessage(db, row.id);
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
  const audience = (conversationId: string) => [
    conversationGroup(conversationId),
    ...memberIdsOf(conversationId).map(userGroup),
  ];
  const announceUpdate = (conversationId: string) =>
    ctx.hub.send(audience(conversationId), 'ConversationUpdated', { conversationId });

  /** The direct line between two people, created under the block and direct-message rules. */
  const openDirectConversation = (userId: string, otherId: string): ConversationRow => {
    if (otherId === userId) throw badRequest('common.request_invalid', 'You cannot message yourself.');
    const other = findUser(db, otherId);
    if (!other) throw notFound('voice.conversation_participant_unavailable', 'The user could not be found.');
    const existing = findDirectConversation(db, userId, otherId);
    if (existing) return existing;
    if (isBlockedEitherWay(db, userId, otherId))
      throw forbidden('messages.direct_message_blocked', 'You cannot message this user.');
    if (!other.allow_dm_non_friends && !areFriends(db, userId, otherId)) {
      throw forbidden('invites.direct_message_disabled', 'This user only accepts messages from friends.');
    }
    const conversation = createDirectConversation(db, userId, otherId);
    announceUpdate(conversation.id);
    return conversation;
  };

  /** Stores a message, tells the members and leaves each of the others a notification. */
  const postMessage = (
    conversation: ConversationRow,
    userId: string,
    content: string,
    options: { replyToId?: string | null; preview?: LinkPreviewRecord } = {},
  ) => {
    const members = memberIdsOf(conversation.id);
    if (
      conversation.type === 'direct' &&
      members.some((uid) => uid !== userId && isBlockedEitherWay(db, userId, uid))
    ) {
      throw forbidden('messages.direct_message_blocked', 'You cannot message this user.');
    }
    ctx.limits.admitMessages(userId);
    const id = insertConversationMessage(db, conversation.id, userId, content, options.replyToId ?? null);
    if (options.preview) storeLinkPreview(db, id, options.preview, 'conversation_message_link_previews');
    const message = ctx.records.conversationMessages([findMessage(conversation.id, id)])[0]!;
    ctx.hub.send(audience(conversation.id), 'ConversationMessageCreated', message);
    const author = requireUser(db, userId);
    for (const uid of members.filter((m) => m !== userId)) {
      ctx.notifications.create({
        userId: uid,
        type: 'conversation_message_received',
        actorId: userId,
        conversationId: conversation.id,
        conversationMessageId: id,
        title: author.display_name,
        body: content,
      });
    }
    return message;
  };

  app.post<{ Params: { serverId: string } }>('/servers/:serverId/invites/direct-messages', async (request) => {
    const userId = request.auth.userId;
    const a = requireServerAccess(db, request.params.serverId, userId);
    requirePermission(a, 'CreateInvites');
    const targetUserId = optionalId(asBody(request.body), 'targetUserId');
    if (!targetUserId) throw badRequest('common.request_invalid', 'Name the person to invite.');
    if (!findUser(db, targetUserId))
      throw notFound('voice.conversation_participant_unavailable', 'The user could not be found.');
    if (findMember(db, a.server.id, targetUserId))
      throw conflict('invites.target_already_member', 'This user is already a member of the server.');
    const conversation = openDirectConversation(userId, targetUserId);
    const blocked = memberIdsOf(conversation.id).some((uid) => uid !== userId && isBlockedEitherWay(db, userId, uid));
    if (blocked) throw forbidden('messages.direct_message_blocked', 'You cannot message this user.');
    const expiresAt = new Date(Date.now() + DIRECT_INVITE_HOURS * 3_600_000).toISOString();
    const invite = createInvite(db, a.server.id, userId, { expiresAt, maxUses: null });
    postMessage(conversation, userId, `${INVITE_MESSAGE_PREFIX}${invite.code}`);
    return { invite: inviteRecord(db, invite), conversationId: conversation.id };
  });

  app.get('/conversations', async (request) => {
    return memberConversations(db, request.auth.userId)
      .map(summary)
      .sort((a, b) => (b.lastMessageAt ?? b.updatedAt).localeCompare(a.lastMessageAt ?? a.updatedAt));
  });

  app.get<ConversationParams>('/conversations/:conversationId', async (request) =>
    summary(requireConversation(db, request.params.conversationId, request.auth.userId)),
  );

  app.post<{ Params: { userId: string } }>('/conversations/direct/:userId', async (request) => {
    return summary(openDirectConversation(request.auth.userId, request.params.userId));
  });

  app.post('/conversations/group', async (request) => {
    const userId = request.auth.userId;
    const body = asBody(request.body);
    const others = readGroupMembers(body, 'memberUserIds', userId);
    const name = readName(body.name);
    const conversation = createGroupConversation(db, userId, name, others);
    announceUpdate(conversation.id);
    return summary(conversation);
  });

  app.post<ConversationParams>('/conversations/:conversationId/members', async (request) => {
    const userId = request.auth.userId;
    const conversation = requireConversation(db, request.params.conversationId, userId);
    const body = asBody(request.body);
    const present = new Set(memberIdsOf(conversation.id));
    const added = readGroupMembers(body, 'userIds', userId).filter((uid) => !present.has(uid));
    if (present.size + added.length > GROUP_MAX_MEMBERS)
      throw badRequest('common.request_invalid', `A group holds at most ${GROUP_MAX_MEMBERS} members.`);
    const name = body.name === undefined ? conversation.name : readName(body.name);
    const updated = addConversationMembers(db, conversation.id, userId, name, added);
    const actor = requireUser(db, userId);
    for (const uid of added) {
      ctx.notifications.create({
        userId: uid,
        type: 'conversation_member_added',
        actorId: userId,
        conversationId: conversation.id,
        title: `${actor.display_name} added you to a group`,
        body: name || 'Group conversation',
      });
    }
    announceUpdate(conversation.id);
    return summary(updated);
  });

  app.patch<ConversationParams>('/conversations/:conversationId', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    if (conversation.type !== 'group')
      throw badRequest('common.request_invalid', 'Only group conversations have a name.');
    const renamed = renameConversation(db, conversation.id, readName(asBody(request.body).name));
    announceUpdate(conversation.id);
    return summary(renamed);
  });

  app.get<ConversationParams>('/conversations/:conversationId/messages', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    const query = request.query as Record<string, unknown>;
    const before =
      typeof query.before === 'string' && query.before ? findMessage(conversation.id, query.before).seq : null;
    const page = pageMessages<ConversationMessageRow>(
      db,
      'conversation_messages',
      'conversation_id',
      conversation.id,
      before,
      queryInt(query.limit, 50, 1, 100),
    );
    return {
      messages: ctx.records.conversationMessages(page.rows, request.auth.userId),
      hasMore: page.hasMore,
      oldestId: page.oldestId,
    };
  });

  app.get<MessageParams>('/conversations/:conversationId/messages/:messageId/context', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    const target = findMessage(conversation.id, request.params.messageId);
    const query = request.query as Record<string, unknown>;
    const around = contextMessages<ConversationMessageRow>(
      db,
      'conversation_messages',
      'conversation_id',
      conversation.id,
      target.seq,
      queryInt(query.before, 25, 0, 100),
      queryInt(query.after, 25, 0, 100),
    );
    return {
      messages: ctx.records.conversationMessages(around.rows, request.auth.userId),
      hasOlder: around.hasOlder,
      messageId: target.id,
    };
  });

  app.post<ConversationParams>('/conversations/:conversationId/messages', async (request) => {
    const userId = request.auth.userId;
    const conversation = requireConversation(db, request.params.conversationId, userId);
    const body = asBody(request.body);
    const content = readContent(body.content, false);
    const preview =
      body.suppressLinkPreview === true
        ? undefined
        : (readLinkPreview(body.linkPreview) ?? previewForContent(content, ctx.origin) ?? undefined);
    const replyToId = optionalId(body, 'replyToMessageId') ?? null;
    if (replyToId) findMessage(conversation.id, replyToId);
    return postMessage(conversation, userId, content, { replyToId, preview });
  });

  app.patch<MessageParams>('/conversations/:conversationId/messages/:messageId', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    const row = findMessage(conversation.id, request.params.messageId);
    if (row.author_id !== request.auth.userId)
      throw forbidden('messages.operation_forbidden', 'Only the author can edit a message.');
    const content = readContent(asBody(request.body).content, false);
    ctx.limits.admitEdit(request.auth.userId);
    editConversationMessage(db, row.id, content);
    const message = ctx.records.conversationMessages([findMessage(conversation.id, row.id)])[0]!;
    ctx.hub.send(audience(conversation.id), 'ConversationMessageUpdated', message);
    return message;
  });

  app.delete<MessageParams>('/conversations/:conversationId/messages/:messageId', async (request, reply) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    const row = findMessage(conversation.id, request.params.messageId);
    if (row.author_id !== request.auth.userId)
      throw forbidden('messages.operation_forbidden', 'Only the author can delete a message.');
    deleteConversationMessage(db, row.id);
    ctx.notifications.withdrawUnread({ conversationMessageId: row.id });
    ctx.hub.send(audience(conversation.id), 'ConversationMessageDeleted', {
      conversationId: conversation.id,
      messageId: row.id,
    });
    return reply.status(204).send();
  });

  /** Group members must be existing friends of the caller and not blocked. */
  function readGroupMembers(body: Record<string, unknown>, key: string, userId: string): string[] {
    const ids = [...new Set(stringList(body, key, GROUP_MAX_MEMBERS))].filter((id) => id !== userId);
    if (ids.length === 0) throw badRequest('common.request_invalid', 'Pick at least one person.');
    if (ids.length + 1 > GROUP_MAX_MEMBERS)
      throw badRequest('common.request_invalid', `A group holds at most ${GROUP_MAX_MEMBERS} members.`);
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
  if (typeof raw !== 'string' || raw.trim().length > NAME_MAX)
    throw badRequest('common.request_invalid', `A name holds at most ${NAME_MAX} characters.`);
  return requireSafeName(raw.trim());
}
