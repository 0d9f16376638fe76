import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { badRequest } from '../http/errors.js';
import {
  captureRevision,
  conversationLinkPreviews,
  loadMessageExtras,
  storeForward,
  storeLinkPreview,
  storePoll,
  type ForwardBanner,
  type LinkPreviewRecord,
  type PollDraft,
} from './messageExtras.js';
import { messageStickers, storeMessageSticker } from './stickers.js';
import { reactionLists } from './reactions.js';

export interface MessageRow {
  seq: number;
  id: string;
  channel_id: string;
  author_id: string;
  content: string;
  reply_to_id: string | null;
  created_at: string;
  edited_at: string | null;
  is_deleted: number;
}

export interface ConversationMessageRow extends Omit<MessageRow, 'channel_id'> {
  conversation_id: string;
}

interface AuthorRow {
  id: string;
  username: string;
  display_name: string;
  avatar_url: string | null;
}

type BodyRow = Pick<MessageRow, 'id' | 'author_id' | 'content' | 'created_at' | 'edited_at' | 'is_deleted'>;

/** The author and body fields every message record carries; a deleted message keeps no text. */
function authoredBody(row: BodyRow, author: AuthorRow | undefined) {
  return {
    id: row.id,
    authorId: row.author_id,
    authorUsername: author?.username ?? '',
    authorDisplayName: author?.display_name ?? '',
    authorAvatarUrl: author?.avatar_url ?? null,
    content: row.is_deleted ? '' : row.content,
    createdAt: row.created_at,
    editedAt: row.edited_at,
    isDeleted: row.is_deleted === 1,
  };
}

/** The short form of the message being answered. */
function replySummary<A>(reply: BodyRow, author: AuthorRow | undefined, attachments: A[]) {
  return {
    id: reply.id,
    authorId: reply.author_id,
    authorDisplayName: author?.display_name ?? '',
    authorAvatarUrl: author?.avatar_url ?? null,
    content: reply.is_deleted ? '' : reply.content,
    isDeleted: reply.is_deleted === 1,
    attachments: reply.is_deleted ? [] : attachments,
  };
}

export interface AttachmentRow {
  id: string;
  message_id: string;
  object_key: string;
  file_name: string;
  content_type: string;
  size: number;
}

export const MAX_CONTENT_LENGTH = 4000;

/** Checks and trims message text; empty text is allowed only when something else carries the message. */
export function readContent(raw: unknown, allowEmpty: boolean): string {
  if (raw !== undefined && raw !== null && typeof raw !== 'string')
    throw badRequest('messages.content_invalid', 'content must be text.');
  const content = typeof raw === 'string' ? raw.trim() : '';
  if (!content && !allowEmpty) throw badRequest('messages.content_required', 'A message needs some content.');
  if (content.length > MAX_CONTENT_LENGTH)
    throw badRequest('messages.content_invalid', `A message holds at most ${MAX_CONTENT_LENGTH} characters.`);
  return content;
}

/** User ids named by "<@id>" tokens, in order of appearance, without repeats. */
export function mentionedUserIds(content: string): string[] {
  return [...new Set([...content.matchAll(/<@([A-Za-z0-9-]{1,64})>/g)].map((m) => m[1]!))];
}

export function mentionedRoleIds(content: string): string[] {
  return [...new Set([...content.matchAll(/<@&([A-Za-z0-9-]{1,64})>/g)].map((m) => m[1]!))];
}

/** Builds channel `Message` records for rows of one channel, with authors, replies and attachments. */
export class MessageRecords {
  constructor(
    private readonly db: Db,
    private readonly fileUrl: (objectKey: string) => string,
    /** Address of a generated demo image (sticker images). */
    private readonly demoImageUrl: (name: string) => string = (name) => name,
  ) {}

  private authors(ids: string[]): Map<string, AuthorRow> {
    const unique = [...new Set(ids)];
    if (unique.length === 0) return new Map();
    const rows = this.db
      .prepare(
        `SELECT id, username, display_name, avatar_url FROM users WHERE id IN (${unique.map(() => '?').join(',')})`,
      )
      .all(...unique) as AuthorRow[];
    return new Map(rows.map((r) => [r.id, r]));
  }

  private attachments(messageIds: string[]): Map<string, AttachmentRow[]> {
    const result = new Map<string, AttachmentRow[]>();
    if (messageIds.length === 0) return result;
    const rows = this.db
      .prepare(
        `SELECT * FROM attachments WHERE message_id IN (${messageIds.map(() => '?').join(',')}) ORDER BY position`,
      )
      .all(...messageIds) as AttachmentRow[];
    for (const row of rows) result.set(row.message_id, [...(result.get(row.message_id) ?? []), row]);
    return result;
  }

  private attachmentRecord = (row: AttachmentRow) => ({
    id: row.id,
    url: this.fileUrl(row.object_key),
    fileName: row.file_name,
    contentType: row.content_type,
    size: row.size,
    isImage: row.content_type.startsWith('image/') && row.content_type !== 'image/svg+xml',
  });

  /** Records as `viewerId` sees them (their own reactions flagged); without a viewer, as a broadcast. */
  channelMessages(rows: MessageRow[], viewerId: string | null = null) {
    const reactions = reactionLists(
      this.db,
      rows.map((r) => r.id),
      viewerId,
    );
    const replyIds = rows.map((r) => r.reply_to_id).filter((id): id is string => !!id);
    const replies = replyIds.length
      ? (this.db
          .prepare(`SELECT * FROM messages WHERE id IN (${replyIds.map(() => '?').join(',')})`)
          .all(...replyIds) as MessageRow[])
      : [];
    const replyById = new Map(replies.map((r) => [r.id, r]));
    const authors = this.authors([...rows, ...replies].map((r) => r.author_id));
    const attachments = this.attachments([...rows, ...replies].map((r) => r.id));
    const extras = loadMessageExtras(
      this.db,
      rows.filter((r) => !r.is_deleted).map((r) => r.id),
      viewerId,
    );
    const stickers = messageStickers(
      this.db,
      rows.filter((r) => !r.is_deleted).map((r) => r.id),
      this.demoImageUrl,
    );
    return rows.map((row) => {
      const extra = extras.get(row.id);
      const author = authors.get(row.author_id);
      const reply = row.reply_to_id ? replyById.get(row.reply_to_id) : undefined;
      const replyAuthor = reply && authors.get(reply.author_id);
      return {
        ...authoredBody(row, author),
        channelId: row.channel_id,
        botDisplayName: null,
        botAvatarUrl: null,
        pinnedAt: extra?.pinnedAt ?? null,
        attachments: row.is_deleted ? [] : (attachments.get(row.id) ?? []).map(this.attachmentRecord),
        replyTo: reply
          ? replySummary(reply, replyAuthor, (attachments.get(reply.id) ?? []).map(this.attachmentRecord))
          : null,
        forwardedFrom: extra?.forwardedFrom ?? null,
        sticker: stickers.get(row.id) ?? null,
        poll: extra?.poll ?? null,
        linkPreview: extra?.linkPreview ?? null,
        reactions: row.is_deleted ? [] : (reactions.get(row.id) ?? []),
      };
    });
  }

  conversationMessages(rows: ConversationMessageRow[], viewerId: string | null = null) {
    const reactions = reactionLists(
      this.db,
      rows.map((r) => r.id),
      viewerId,
    );
    const replyIds = rows.map((r) => r.reply_to_id).filter((id): id is string => !!id);
    const replies = replyIds.length
      ? (this.db
          .prepare(`SELECT * FROM conversation_messages WHERE id IN (${replyIds.map(() => '?').join(',')})`)
          .all(...replyIds) as ConversationMessageRow[])
      : [];
    const replyById = new Map(replies.map((r) => [r.id, r]));
    const authors = this.authors([...rows, ...replies].map((r) => r.author_id));
    const previews = conversationLinkPreviews(
      this.db,
      rows.map((r) => r.id),
    );
    return rows.map((row) => {
      const author = authors.get(row.author_id);
      const reply = row.reply_to_id ? replyById.get(row.reply_to_id) : undefined;
      const replyAuthor = reply && authors.get(reply.author_id);
      return {
        ...authoredBody(row, author),
        conversationId: row.conversation_id,
        replyTo: reply ? replySummary(reply, replyAuthor, []) : null,
        linkPreview: row.is_deleted ? null : (previews.get(row.id) ?? null),
        reactions: row.is_deleted ? [] : (reactions.get(row.id) ?? []),
      };
    });
  }
}

/**
 * Pages through a message table by its sequence: the newest `limit` rows before a cursor,
 * returned oldest first, plus whether older rows exist.
 */
export function pageMessages<T extends { seq: number; id: string }>(
  db: Db,
  table: 'messages' | 'conversation_messages',
  scopeColumn: 'channel_id' | 'conversation_id',
  scopeId: string,
  beforeSeq: number | null,
  limit: number,
) {
  const rows = db
    .prepare(
      `SELECT * FROM ${table} WHERE ${scopeColumn} = ? AND is_deleted = 0 ${beforeSeq !== null ? 'AND seq < ?' : ''}
     ORDER BY seq DESC LIMIT ?`,
    )
    .all(...[scopeId, ...(beforeSeq !== null ? [beforeSeq] : []), limit + 1]) as T[];
  const hasMore = rows.length > limit;
  const page = rows.slice(0, limit).reverse();
  return { rows: page, hasMore, oldestId: page[0]?.id ?? null };
}

/** The oldest `limit` rows after a cursor, oldest first, plus whether newer rows exist. */
export function pageNewerMessages<T extends { seq: number; id: string }>(
  db: Db,
  table: 'messages' | 'conversation_messages',
  scopeColumn: 'channel_id' | 'conversation_id',
  scopeId: string,
  afterSeq: number,
  limit: number,
) {
  const rows = db
    .prepare(`SELECT * FROM ${table} WHERE ${scopeColumn} = ? AND is_deleted = 0 AND seq > ? ORDER BY seq ASC LIMIT ?`)
    .all(scopeId, afterSeq, limit + 1) as T[];
  return { rows: rows.slice(0, limit), hasNewer: rows.length > limit };
}

/** The rows around one message: `before` older ones, the message, `after` newer ones. */
export function contextMessages<T extends { seq: number; id: string }>(
  db: Db,
  table: 'messages' | 'conversation_messages',
  scopeColumn: 'channel_id' | 'conversation_id',
  scopeId: string,
  targetSeq: number,
  before: number,
  after: number,
) {
  const older = db
    .prepare(`SELECT * FROM ${table} WHERE ${scopeColumn} = ? AND is_deleted = 0 AND seq < ? ORDER BY seq DESC LIMIT ?`)
    .all(scopeId, targetSeq, before + 1) as T[];
  const newer = db
    .prepare(`SELECT * FROM ${table} WHERE ${scopeColumn} = ? AND is_deleted = 0 AND seq >= ? ORDER BY seq ASC LIMIT ?`)
    .all(scopeId, targetSeq, after + 2) as T[];
  const hasOlder = older.length > before;
  // `newer` starts with the target itself, so more than after + 1 rows means newer ones remain.
  const hasNewer = newer.length > after + 1;
  return { rows: [...older.slice(0, before).reverse(), ...newer.slice(0, after + 1)], hasOlder, hasNewer };
}

export function findMessage(db: Db, messageId: string): MessageRow | undefined {
  return db.prepare(`SELECT * FROM messages WHERE id = ?`).get(messageId) as MessageRow | undefined;
}

/** A message of the channel that is still there, or undefined. */
export function findChannelMessage(db: Db, channelId: string, messageId: string): MessageRow | undefined {
  return db
    .prepare(`SELECT * FROM messages WHERE id = ? AND channel_id = ? AND is_deleted = 0`)
    .get(messageId, channelId) as MessageRow | undefined;
}

/** Whether an uploaded file already belongs to a message. */
export function isUploadAttached(db: Db, objectKey: string): boolean {
  return !!db.prepare(`SELECT 1 FROM attachments WHERE object_key = ?`).get(objectKey);
}

export function hasAttachments(db: Db, messageId: string): boolean {
  return !!db.prepare(`SELECT 1 FROM attachments WHERE message_id = ?`).get(messageId);
}

/** The stored file of one attachment of the message. */
export function attachmentObjectKey(db: Db, attachmentId: string, messageId: string): string | undefined {
  const row = db
    .prepare(`SELECT object_key FROM attachments WHERE id = ? AND message_id = ?`)
    .get(attachmentId, messageId) as { object_key: string } | undefined;
  return row?.object_key;
}

/** A channel message to store, with whatever it carries besides its text. */
export interface ChannelMessageDraft {
  channelId: string;
  authorId: string;
  content: string;
  replyToId?: string | null;
  mentionedUserIds?: readonly string[];
  attachments?: readonly { objectKey: string; fileName: string; contentType: string; size: number }[];
  poll?: PollDraft;
  linkPreview?: LinkPreviewRecord;
  stickerId?: string;
  forwardedFrom?: ForwardBanner;
}

/** Stores a channel message with everything it carries, all or nothing; returns its id. */
export function insertChannelMessage(db: Db, draft: ChannelMessageDraft): string {
  const id = newId();
  db.transaction(() => {
    db.prepare(
      `INSERT INTO messages (id, channel_id, author_id, content, reply_to_id, created_at) VALUES (?, ?, ?, ?, ?, ?)`,
    ).run(id, draft.channelId, draft.authorId, draft.content, draft.replyToId ?? null, nowIso());
    for (const userId of draft.mentionedUserIds ?? []) {
      db.prepare(`INSERT INTO message_mentions (message_id, user_id) VALUES (?, ?)`).run(id, userId);
    }
    (draft.attachments ?? []).forEach((file, position) =>
      db
        .prepare(
          `INSERT INTO attachments (id, message_id, object_key, file_name, content_type, size, position) VALUES (?, ?, ?, ?, ?, ?, ?)`,
        )
        .run(newId(), id, file.objectKey, file.fileName, file.contentType, file.size, position),
    );
    if (draft.forwardedFrom) storeForward(db, id, draft.forwardedFrom);
    if (draft.poll) storePoll(db, id, draft.poll);
    if (draft.linkPreview) storeLinkPreview(db, id, draft.linkPreview);
    if (draft.stickerId) storeMessageSticker(db, id, draft.stickerId);
  })();
  return id;
}

/** Changes a message's text and keeps the text it had before as a revision. */
export function editChannelMessage(db: Db, row: MessageRow, content: string): void {
  db.transaction(() => {
    captureRevision(db, row.id, row.content);
    db.prepare(`UPDATE messages SET content = ?, edited_at = ? WHERE id = ?`).run(content, nowIso(), row.id);
  })();
}

/** Keeps the message as a tombstone without its text, so replies can show that their target is gone. */
/** Marks the message deleted and drops its attachments; answers their object keys to withdraw. */
export function deleteChannelMessage(db: Db, messageId: string): string[] {
  const keys = attachmentKeysWhere(db, 'a.message_id = ?', messageId);
  db.transaction(() => {
    db.prepare(`UPDATE messages SET is_deleted = 1, content = '' WHERE id = ?`).run(messageId);
    db.prepare(`DELETE FROM attachments WHERE message_id = ?`).run(messageId);
  })();
  return keys;
}

/** The object keys of every attachment in a channel, or in a whole server, before it goes. */
export const channelAttachmentKeys = (db: Db, channelId: string) =>
  attachmentKeysWhere(db, 'm.channel_id = ?', channelId);
export const serverAttachmentKeys = (db: Db, serverId: string) =>
  attachmentKeysWhere(db, 'm.channel_id IN (SELECT id FROM channels WHERE server_id = ?)', serverId);

function attachmentKeysWhere(db: Db, condition: string, value: string): string[] {
  const rows = db
    .prepare(`SELECT a.object_key FROM attachments a JOIN messages m ON m.id = a.message_id WHERE ${condition}`)
    .all(value) as { object_key: string }[];
  return rows.map((r) => r.object_key);
}
