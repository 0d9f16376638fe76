import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { memberIds } from '../domain/members.js';
import {
  attachmentObjectKey,
  contextMessages,
  deleteChannelMessage,
  editChannelMessage,
  findChannelMessage,
  hasAttachments,
  insertChannelMessage,
  isUploadAttached,
  mentionedUserIds,
  pageMessages,
  pageNewerMessages,
  readContent,
  type MessageRow,
} from '../domain/messages.js';
import { notifyChannelMessage } from '../domain/messageNotifications.js';
import { readStickerId } from '../domain/stickers.js';
import { readLinkPreview, readPollDraft } from '../domain/messageExtras.js';
import { previewForContent } from '../domain/testPages.js';
import { markReadUpTo, markUnreadFrom, readStateSnapshot } from '../domain/readStates.js';
import { requireChannelMessage, requireMessageChannel, requirePosting } from '../domain/messageChannels.js';
import type { ChannelAccess } from '../domain/servers.js';
import { badRequest, forbidden, notFound } from '../http/errors.js';
import { asBody, hasControlCharacter, optionalId, queryInt, requiredString } from '../http/validate.js';
import { channelGroup } from '../hub/groups.js';

type ChannelParams = { Params: { channelId: string } };
type MessageParams = { Params: { channelId: string; messageId: string } };

const MAX_ATTACHMENTS = 10;

export function registerMessageRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  /** A text-like channel the caller may read. */
  const readable = (channelId: string, userId: string): ChannelAccess =>
    requireMessageChannel(db, channelId, userId, 'ReadMessageHistory');
  const findMessage = (channelId: string, messageId: string) => requireChannelMessage(db, channelId, messageId);
  const record = (row: MessageRow) => ctx.records.channelMessages([row])[0]!;

  app.get<ChannelParams>('/channels/:channelId/messages', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const query = request.query as Record<string, unknown>;
    if (typeof query.after === 'string' && query.after) {
      // Paging towards the present, after a jump into older history.
      const newer = pageNewerMessages<MessageRow>(
        db,
        'messages',
        'channel_id',
        a.channel.id,
        findMessage(a.channel.id, query.after).seq,
        queryInt(query.limit, 50, 1, 100),
      );
      return { messages: ctx.records.channelMessages(newer.rows, request.auth.userId), hasNewer: newer.hasNewer };
    }
    const before =
      typeof query.before === 'string' && query.before ? findMessage(a.channel.id, query.before).seq : null;
    const page = pageMessages<MessageRow>(
      db,
      'messages',
      'channel_id',
      a.channel.id,
      before,
      queryInt(query.limit, 50, 1, 100),
    );
    return {
      messages: ctx.records.channelMessages(page.rows, request.auth.userId),
      hasMore: page.hasMore,
      oldestId: page.oldestId,
    };
  });

  app.get<MessageParams>('/channels/:channelId/messages/:messageId/context', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const target = findMessage(a.channel.id, request.params.messageId);
    const query = request.query as Record<string, unknown>;
    const around = contextMessages<MessageRow>(
      db,
      'messages',
      'channel_id',
      a.channel.id,
      target.seq,
      queryInt(query.before, 25, 0, 100),
      queryInt(query.after, 25, 0, 100),
    );
    return {
      messages: ctx.records.channelMessages(around.rows, request.auth.userId),
      hasOlder: around.hasOlder,
      hasNewer: around.hasNewer,
      messageId: target.id,
    };
  });

  app.post<ChannelParams>('/channels/:channelId/messages', async (request) => {
    const userId = request.auth.userId;
    const a = readable(request.params.channelId, userId);
    requirePosting(a);
    const body = asBody(request.body);
    const attachments = readAttachments(body.attachments);
    const poll = readPollDraft(body.poll);
    const stickerId = readStickerId(db, body, a.server.id);
    const content = readContent(body.content, attachments.length > 0 || poll !== undefined || stickerId !== undefined);
    const preview =
      body.suppressLinkPreview === true
        ? undefined
        : (readLinkPreview(body.linkPreview) ?? previewForContent(content, ctx.origin) ?? undefined);
    const replyToId = optionalId(body, 'replyToMessageId') ?? null;
    if (replyToId && !findChannelMessage(db, a.channel.id, replyToId)) {
      throw notFound('messages.reply_target_not_found', 'The message you reply to could not be found.');
    }
    const uploads = attachments.map((att) => {
      const upload = ctx.storage.find(att.objectKey);
      if (
        !upload ||
        upload.owner_id !== userId ||
        upload.purpose !== 'attachment' ||
        upload.scope_id !== a.channel.id
      ) {
        throw badRequest('messages.attachment_upload_invalid', 'An attachment was not uploaded.');
      }
      return { ...att, upload };
    });
    if (
      new Set(attachments.map((x) => x.objectKey)).size !== attachments.length ||
      uploads.some((u) => isUploadAttached(db, u.objectKey))
    ) {
      throw badRequest('messages.attachment_duplicate', 'An attachment is used twice.');
    }
    ctx.limits.admitMessages(userId, [a]);

    const memberSet = new Set(memberIds(db, a.server.id));
    const mentioned = mentionedUserIds(content).filter((uid) => memberSet.has(uid) && uid !== userId);
    const id = insertChannelMessage(db, {
      channelId: a.channel.id,
      authorId: userId,
      content,
      replyToId,
      mentionedUserIds: mentioned,
      attachments: uploads.map((u) => ({
        objectKey: u.objectKey,
        fileName: u.fileName,
        contentType: u.upload.content_type,
        size: u.upload.stored_size ?? 0,
      })),
      poll,
      linkPreview: preview,
      stickerId,
    });
    const row = findMessage(a.channel.id, id);
    markReadUpTo(db, userId, a.channel.id, row.seq);
    const message = record(row);
    ctx.hub.send([channelGroup(a.channel.id)], 'NewMessage', message);
    notifyChannelMessage(ctx, a, row, mentioned);
    return message;
  });

  app.patch<MessageParams>('/channels/:channelId/messages/:messageId', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    if (row.author_id !== request.auth.userId)
      throw forbidden('messages.operation_forbidden', 'Only the author can edit a message.');
    const content = readContent(asBody(request.body).content, hasAttachments(db, row.id));
    ctx.limits.admitEdit(request.auth.userId);
    if (content === row.content) return ctx.records.channelMessages([row], request.auth.userId)[0]!;
    editChannelMessage(db, row, content);
    const updated = findMessage(a.channel.id, row.id);
    // Each receiver gets the record as they see it (their own votes and reactions flagged).
    ctx.hub.sendPerUser(
      [channelGroup(a.channel.id)],
      'MessageUpdated',
      (viewerId) => ctx.records.channelMessages([updated], viewerId)[0],
    );
    return ctx.records.channelMessages([updated], request.auth.userId)[0]!;
  });

  app.delete<MessageParams>('/channels/:channelId/messages/:messageId', async (request, reply) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    if (row.author_id !== request.auth.userId && !a.has('ManageMessages')) {
      throw forbidden('messages.operation_forbidden', 'You cannot delete this message.');
    }
    ctx.storage.discard(deleteChannelMessage(db, row.id));
    ctx.notifications.withdrawUnread({ messageId: row.id });
    ctx.hub.send([channelGroup(a.channel.id)], 'MessageDeleted', { messageId: row.id, channelId: a.channel.id });
    return reply.status(204).send();
  });

  app.post<ChannelParams>('/channels/:channelId/messages/attachments/upload-session', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    if (!a.has('SendMessages')) throw forbidden('messages.send_blocked', 'You cannot send messages in this channel.');
    const body = asBody(request.body);
    return ctx.storage.createSession({
      ownerId: request.auth.userId,
      purpose: 'attachment',
      scopeId: a.channel.id,
      fileName: body.fileName,
      contentType: body.contentType,
      size: body.size,
    });
  });

  app.get<{ Params: { channelId: string; messageId: string; attachmentId: string } }>(
    '/channels/:channelId/messages/:messageId/attachments/:attachmentId/access-url',
    async (request) => {
      const a = readable(request.params.channelId, request.auth.userId);
      const row = findMessage(a.channel.id, request.params.messageId);
      const objectKey = attachmentObjectKey(db, request.params.attachmentId, row.id);
      if (!objectKey) throw notFound('messages.message_not_found', 'The attachment could not be found.');
      return { url: ctx.storage.publicUrl(objectKey) };
    },
  );

  app.get<ChannelParams>('/channels/:channelId/read-state', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    return readStateSnapshot(db, request.auth.userId, a.channel.id);
  });

  app.put<ChannelParams>('/channels/:channelId/read-state', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const messageId = requiredString(asBody(request.body), 'lastReadMessageId', 'messages.read_state_update_failed');
    markReadUpTo(db, request.auth.userId, a.channel.id, findMessage(a.channel.id, messageId).seq);
    return readStateSnapshot(db, request.auth.userId, a.channel.id);
  });

  app.post<ChannelParams>('/channels/:channelId/mark-unread', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const messageId = requiredString(asBody(request.body), 'fromMessageId', 'messages.read_state_update_failed');
    markUnreadFrom(db, request.auth.userId, a.channel.id, findMessage(a.channel.id, messageId).seq);
    return readStateSnapshot(db, request.auth.userId, a.channel.id);
  });
}

function readAttachments(raw: unknown): { objectKey: string; fileName: string }[] {
  if (raw === undefined || raw === null) return [];
  if (!Array.isArray(raw)) throw badRequest('messages.attachment_upload_invalid', 'attachments must be a list.');
  if (raw.length > MAX_ATTACHMENTS)
    throw badRequest('messages.attachment_limit_exceeded', `At most ${MAX_ATTACHMENTS} attachments per message.`);
  return raw.map((item) => {
    if (!item || typeof item.objectKey !== 'string')
      throw badRequest('messages.attachment_upload_invalid', 'An attachment needs its objectKey.');
    const fileName = typeof item.fileName === 'string' ? item.fileName.trim() : '';
    if (!fileName || fileName.length > 255 || hasControlCharacter(fileName)) {
      throw badRequest('messages.attachment_file_name_invalid', 'An attachment has an invalid file name.');
    }
    return { objectKey: item.objectKey, fileName };
  });
}
