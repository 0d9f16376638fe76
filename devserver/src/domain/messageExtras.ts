import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { badRequest } from '../http/errors.js';
import { asBody, type Body } from '../http/validate.js';
import type { MessageRow } from './messages.js';

/**
 * What a channel message may carry besides its text: a pin, the forward banner, a poll, a link
 * preview, and the versions it had before edits. Kept in side tables so the message table stays
 * as it is.
 */
export function ensureMessageExtraTables(db: Db): void {
  db.exec(`
    CREATE TABLE IF NOT EXISTS message_pins (
      message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
      pinned_at TEXT NOT NULL,
      pinned_by TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS message_forwards (
      message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
      author_display_name TEXT NOT NULL,
      channel_name TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS message_revisions (
      id TEXT PRIMARY KEY,
      message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
      content TEXT NOT NULL,
      captured_at TEXT NOT NULL
    );
    CREATE INDEX IF NOT EXISTS message_revisions_message ON message_revisions(message_id, captured_at);
    CREATE TABLE IF NOT EXISTS conversation_message_link_previews (
      message_id TEXT PRIMARY KEY REFERENCES conversation_messages(id) ON DELETE CASCADE,
      url TEXT, title TEXT, description TEXT, site_name TEXT, image_url TEXT
    );
    CREATE TABLE IF NOT EXISTS message_link_previews (
      message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
      url TEXT, title TEXT, description TEXT, site_name TEXT, image_url TEXT
    );
    CREATE TABLE IF NOT EXISTS message_polls (
      message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
      question TEXT NOT NULL,
      multiple_choice INTEGER NOT NULL,
      closes_at TEXT
    );
    CREATE TABLE IF NOT EXISTS poll_options (
      id TEXT PRIMARY KEY,
      message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
      label TEXT NOT NULL,
      position INTEGER NOT NULL
    );
    CREATE TABLE IF NOT EXISTS poll_votes (
      option_id TEXT NOT NULL REFERENCES poll_options(id) ON DELETE CASCADE,
      message_id TEXT NOT NULL,
      user_id TEXT NOT NULL,
      PRIMARY KEY (option_id, user_id)
    );
  `);
}

export interface LinkPreviewRecord {
  url: string | null;
  title: string | null;
  description: string | null;
  siteName: string | null;
  imageUrl: string | null;
}

export interface PollRecord {
  question: string;
  multipleChoice: boolean;
  closesAt: string | null;
  isClosed: boolean;
  totalVoters: number;
  options: { id: string; label: string; voteCount: number; votedByCurrentUser: boolean }[];
}

/** Where a forwarded copy came from, shown above it. */
export interface ForwardBanner {
  authorDisplayName: string;
  channelName: string;
}

export interface MessageExtras {
  pinnedAt: string | null;
  forwardedFrom: ForwardBanner | null;
  linkPreview: LinkPreviewRecord | null;
  poll: PollRecord | null;
}

const placeholders = (ids: readonly string[]) => ids.map(() => '?').join(',');

function rowsFor<T>(db: Db, sql: string, ids: readonly string[], ...extra: unknown[]): T[] {
  return ids.length ? (db.prepare(sql.replace('(?)', `(${placeholders(ids)})`)).all(...extra, ...ids) as T[]) : [];
}

/** The extras of many messages at once; polls show `viewerId`'s own votes. */
export function loadMessageExtras(
  db: Db,
  ids: readonly string[],
  viewerId: string | null,
  now = Date.now(),
): Map<string, MessageExtras> {
  const result = new Map<string, MessageExtras>();
  const entry = (id: string) => {
    let extras = result.get(id);
    if (!extras) result.set(id, (extras = { pinnedAt: null, forwardedFrom: null, linkPreview: null, poll: null }));
    return extras;
  };
  for (const r of rowsFor<{ message_id: string; pinned_at: string }>(
    db,
    `SELECT * FROM message_pins WHERE message_id IN (?)`,
    ids,
  )) {
    entry(r.message_id).pinnedAt = r.pinned_at;
  }
  for (const r of rowsFor<{ message_id: string; author_display_name: string; channel_name: string }>(
    db,
    `SELECT * FROM message_forwards WHERE message_id IN (?)`,
    ids,
  )) {
    entry(r.message_id).forwardedFrom = { authorDisplayName: r.author_display_name, channelName: r.channel_name };
  }
  type PreviewRow = {
    message_id: string;
    url: string | null;
    title: string | null;
    description: string | null;
    site_name: string | null;
    image_url: string | null;
  };
  for (const r of rowsFor<PreviewRow>(db, `SELECT * FROM message_link_previews WHERE message_id IN (?)`, ids)) {
    entry(r.message_id).linkPreview = {
      url: r.url,
      title: r.title,
      description: r.description,
      siteName: r.site_name,
      imageUrl: r.image_url,
    };
  }
  type PollRow = { message_id: string; question: string; multiple_choice: number; closes_at: string | null };
  const polls = rowsFor<PollRow>(db, `SELECT * FROM message_polls WHERE message_id IN (?)`, ids);
  if (polls.length) {
    const pollIds = polls.map((p) => p.message_id);
    const options = rowsFor<{ id: string; message_id: string; label: string; votes: number; mine: number }>(
      db,
      `SELECT o.id, o.message_id, o.label, COUNT(v.user_id) AS votes, COALESCE(MAX(v.user_id = ?), 0) AS mine
       FROM poll_options o LEFT JOIN poll_votes v ON v.option_id = o.id
       WHERE o.message_id IN (?) GROUP BY o.id ORDER BY o.position`,
      pollIds,
      viewerId ?? '',
    );
    const voters = rowsFor<{ message_id: string; n: number }>(
      db,
      `SELECT message_id, COUNT(DISTINCT user_id) AS n FROM poll_votes WHERE message_id IN (?) GROUP BY message_id`,
      pollIds,
    );
    for (const p of polls) {
      entry(p.message_id).poll = {
        question: p.question,
        multipleChoice: p.multiple_choice === 1,
        closesAt: p.closes_at,
        isClosed: p.closes_at !== null && Date.parse(p.closes_at) <= now,
        totalVoters: voters.find((v) => v.message_id === p.message_id)?.n ?? 0,
        options: options
          .filter((o) => o.message_id === p.message_id)
          .map((o) => ({
            id: o.id,
            label: o.label,
            voteCount: o.votes,
            votedByCurrentUser: viewerId !== null && o.mine === 1,
          })),
      };
    }
  }
  return result;
}

export interface PollDraft {
  question: string;
  options: string[];
  multipleChoice: boolean;
  durationHours: number | null;
}

const POLL_DURATIONS = new Set([1, 4, 8, 24, 72, 168]);

/** A poll from a send body, checked like the composer checks it; undefined when there is none. */
export function readPollDraft(raw: unknown): PollDraft | undefined {
  if (raw === undefined || raw === null) return undefined;
  const body = asBody(raw);
  const question = typeof body.question === 'string' ? body.question.trim() : '';
  const options = Array.isArray(body.options)
    ? body.options.map((o) => (typeof o === 'string' ? o.trim() : '')).filter(Boolean)
    : [];
  const duration = body.durationHours ?? null;
  const distinct = new Set(options.map((o) => o.toLocaleLowerCase()));
  if (
    !question ||
    question.length > 200 ||
    options.length < 2 ||
    options.length > 8 ||
    options.some((o) => o.length > 80) ||
    distinct.size !== options.length ||
    (duration !== null && !POLL_DURATIONS.has(duration as number))
  ) {
    throw badRequest('messages.poll_invalid', 'The poll is not valid.');
  }
  return { question, options, multipleChoice: body.multipleChoice === true, durationHours: duration as number | null };
}

export function storePoll(db: Db, messageId: string, poll: PollDraft, now = Date.now()): void {
  const closesAt = poll.durationHours === null ? null : new Date(now + poll.durationHours * 3_600_000).toISOString();
  db.prepare(`INSERT INTO message_polls (message_id, question, multiple_choice, closes_at) VALUES (?, ?, ?, ?)`).run(
    messageId,
    poll.question,
    poll.multipleChoice ? 1 : 0,
    closesAt,
  );
  poll.options.forEach((label, position) =>
    db
      .prepare(`INSERT INTO poll_options (id, message_id, label, position) VALUES (?, ?, ?, ?)`)
      .run(newId(), messageId, label, position),
  );
}

const PREVIEW_LIMITS: Record<keyof LinkPreviewRecord, number> = {
  url: 2048,
  title: 300,
  description: 1000,
  siteName: 120,
  imageUrl: 2048,
};

/** A preview the sender supplies: only bounded text fields are kept; the client decides how to show them. */
export function readLinkPreview(raw: unknown): LinkPreviewRecord | undefined {
  if (raw === undefined || raw === null) return undefined;
  const body: Body = asBody(raw);
  const record = {} as LinkPreviewRecord;
  for (const key of Object.keys(PREVIEW_LIMITS) as (keyof LinkPreviewRecord)[]) {
    const value = body[key];
    if (value !== undefined && value !== null && typeof value !== 'string')
      throw badRequest('messages.link_preview_invalid', `${key} must be text.`);
    record[key] = typeof value === 'string' && value.trim() ? value.trim().slice(0, PREVIEW_LIMITS[key]) : null;
  }
  return record.url || record.title || record.imageUrl ? record : undefined;
}

export function storeLinkPreview(
  db: Db,
  messageId: string,
  preview: LinkPreviewRecord,
  table: 'message_link_previews' | 'conversation_message_link_previews' = 'message_link_previews',
): void {
  db.prepare(
    `INSERT OR REPLACE INTO ${table} (message_id, url, title, description, site_name, image_url) VALUES (?, ?, ?, ?, ?, ?)`,
  ).run(messageId, preview.url, preview.title, preview.description, preview.siteName, preview.imageUrl);
}

/** The stored previews of conversation messages, by message id. */
export function conversationLinkPreviews(db: Db, ids: readonly string[]): Map<string, LinkPreviewRecord> {
  const rows = rowsFor<LinkPreviewRecord & { messageId: string }>(
    db,
    `SELECT message_id AS messageId, url, title, description, site_name AS siteName, image_url AS imageUrl
       FROM conversation_message_link_previews WHERE message_id IN (?)`,
    ids,
  );
  return new Map(rows.map(({ messageId, ...preview }) => [messageId, preview]));
}

export function captureRevision(db: Db, messageId: string, previousContent: string): void {
  db.prepare(`INSERT INTO message_revisions (id, message_id, content, captured_at) VALUES (?, ?, ?, ?)`).run(
    newId(),
    messageId,
    previousContent,
    nowIso(),
  );
}

/** The texts a message had before its edits, newest first. */
export function messageRevisions(db: Db, messageId: string) {
  return db
    .prepare(
      `SELECT id, content, captured_at FROM message_revisions WHERE message_id = ? ORDER BY captured_at DESC, rowid DESC`,
    )
    .all(messageId) as { id: string; content: string; captured_at: string }[];
}

export function linkPreviewOf(db: Db, messageId: string): LinkPreviewRecord | undefined {
  return db
    .prepare(
      `SELECT url, title, description, site_name AS siteName, image_url AS imageUrl FROM message_link_previews WHERE message_id = ?`,
    )
    .get(messageId) as LinkPreviewRecord | undefined;
}

export function storeForward(db: Db, messageId: string, banner: ForwardBanner): void {
  db.prepare(`INSERT INTO message_forwards (message_id, author_display_name, channel_name) VALUES (?, ?, ?)`).run(
    messageId,
    banner.authorDisplayName,
    banner.channelName,
  );
}

export function pinMessage(db: Db, messageId: string, pinnedBy: string): void {
  db.prepare(`INSERT OR IGNORE INTO message_pins (message_id, pinned_at, pinned_by) VALUES (?, ?, ?)`).run(
    messageId,
    nowIso(),
    pinnedBy,
  );
}

export function unpinMessage(db: Db, messageId: string): void {
  db.prepare(`DELETE FROM message_pins WHERE message_id = ?`).run(messageId);
}

/** The channel's pinned messages that are still there, most recently pinned first. */
export function pinnedMessages(db: Db, channelId: string): MessageRow[] {
  return db
    .prepare(
      `SELECT m.* FROM messages m JOIN message_pins p ON p.message_id = m.id WHERE m.channel_id = ? AND m.is_deleted = 0 ORDER BY p.pinned_at DESC`,
    )
    .all(channelId) as MessageRow[];
}

export function findPoll(db: Db, messageId: string) {
  return db.prepare(`SELECT multiple_choice, closes_at FROM message_polls WHERE message_id = ?`).get(messageId) as
    { multiple_choice: number; closes_at: string | null } | undefined;
}

export function isPollOption(db: Db, optionId: string, messageId: string): boolean {
  return !!db.prepare(`SELECT 1 FROM poll_options WHERE id = ? AND message_id = ?`).get(optionId, messageId);
}

/** Voting for an option already chosen takes the vote back; a single-choice poll keeps one vote. */
export function togglePollVote(
  db: Db,
  messageId: string,
  optionId: string,
  userId: string,
  multipleChoice: boolean,
): void {
  db.transaction(() => {
    const had =
      db.prepare(`DELETE FROM poll_votes WHERE option_id = ? AND user_id = ?`).run(optionId, userId).changes > 0;
    if (had) return;
    if (!multipleChoice)
      db.prepare(`DELETE FROM poll_votes WHERE message_id = ? AND user_id = ?`).run(messageId, userId);
    db.prepare(`INSERT INTO poll_votes (option_id, message_id, user_id) VALUES (?, ?, ?)`).run(
      optionId,
      messageId,
      userId,
    );
  })();
}
