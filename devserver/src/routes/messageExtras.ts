import type { FastifyInstance } from 'fastify';
import { newId, nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { storeLinkPreview } from '../domain/messageExtras.js';
import type { MessageRow } from '../domain/messages.js';
import { readEmoji } from '../domain/reactions.js';
import { requireChannelMessage, requireMessageChannel } from '../domain/messageChannels.js';
import { requireChannelAccess, type ChannelAccess } from '../domain/servers.js';
import { TEST_PAGE_PREFIX, TEST_PAGES, testPageHtml, testPagePreview } from '../domain/testPages.js';
import { badRequest, forbidden, notFound } from '../http/errors.js';
import { asBody, requiredString, stringList } from '../http/validate.js';
import { channelGroup } from '../hub/groups.js';

type MessageParams = { Params: { channelId: string; messageId: string } };

const MAX_FORWARD_TARGETS = 5;

/**
 * Edit history, forwarding, pins, poll votes, reaction details and link previews of channel
 * messages. Changes reach the channel as `MessageUpdated`, built per receiving user so each sees
 * their own votes and reactions.
 */
export function registerMessageExtraRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  const readable = (channelId: string, userId: string): ChannelAccess =>
    requireMessageChannel(db, channelId, userId, 'ReadMessageHistory');
  const findMessage = (channelId: string, messageId: string) => requireChannelMessage(db, channelId, messageId);
  const recordFor = (row: MessageRow, viewerId: string | null) => ctx.records.channelMessages([row], viewerId)[0]!;
  const announceUpdate = (channelId: string, messageId: string) => {
    const row = findMessage(channelId, messageId);
    ctx.hub.sendPerUser([channelGroup(channelId)], 'MessageUpdated', (userId) => recordFor(row, userId));
  };

  app.get<MessageParams>('/channels/:channelId/messages/:messageId/revisions', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    const revisions = db.prepare(`SELECT id, content, captured_at FROM message_revisions WHERE message_id = ? ORDER BY captured_at DESC, rowid DESC`)
      .all(row.id) as { id: string; content: string; captured_at: string }[];
    return revisions.map((r) => ({ id: r.id, content: r.content, capturedAt: r.captured_at }));
  });

  app.post<MessageParams>('/channels/:channelId/messages/:messageId/forward', async (request, reply) => {
    const userId = request.auth.userId;
    const source = readable(request.params.channelId, userId);
    const row = findMessage(source.channel.id, request.params.messageId);
    const targetIds = [...new Set(stringList(asBody(request.body), 'targetChannelIds', MAX_FORWARD_TARGETS, 'messages.forward_target_invalid'))];
    if (targetIds.length === 0) throw badRequest('messages.forward_target_invalid', 'Pick at least one channel.');
    const targets = targetIds.map((id) => {
      const t = requireChannelAccess(db, id, userId);
      if (t.channel.type !== 'text' || t.channel.id === source.channel.id || !t.has('SendMessages')) {
        throw forbidden('messages.forward_target_invalid', 'You cannot forward to that channel.');
      }
      return t;
    });
    const author = db.prepare(`SELECT display_name FROM users WHERE id = ?`).get(row.author_id) as { display_name: string } | undefined;
    const preview = db.prepare(`SELECT url, title, description, site_name AS siteName, image_url AS imageUrl FROM message_link_previews WHERE message_id = ?`)
      .get(row.id) as Parameters<typeof storeLinkPreview>[2] | undefined;
    for (const target of targets) {
      const id = newId();
      db.transaction(() => {
        db.prepare(`INSERT INTO messages (id, channel_id, author_id, content, created_at) VALUES (?, ?, ?, ?, ?)`)
          .run(id, target.channel.id, userId, row.content, nowIso());
        db.prepare(`INSERT INTO message_forwards (message_id, author_display_name, channel_name) VALUES (?, ?, ?)`)
          .run(id, author?.display_name ?? '', source.channel.name);
        if (preview) storeLinkPreview(db, id, preview);
      })();
      const created = findMessage(target.channel.id, id);
      ctx.hub.send([channelGroup(target.channel.id)], 'NewMessage', recordFor(created, null));
    }
    return reply.status(204).send();
  });

  const setPin = (pinned: boolean) => async (request: { params: MessageParams['Params']; auth: { userId: string } }) => {
    const a = readable(request.params.channelId, request.auth.userId);
    if (!a.has('ManageMessages')) throw forbidden('messages.operation_forbidden', 'You cannot pin messages here.');
    const row = findMessage(a.channel.id, request.params.messageId);
    if (pinned) {
      db.prepare(`INSERT OR IGNORE INTO message_pins (message_id, pinned_at, pinned_by) VALUES (?, ?, ?)`).run(row.id, nowIso(), request.auth.userId);
    } else {
      db.prepare(`DELETE FROM message_pins WHERE message_id = ?`).run(row.id);
    }
    announceUpdate(a.channel.id, row.id);
    return recordFor(row, request.auth.userId);
  };
  app.put<MessageParams>('/channels/:channelId/messages/:messageId/pin', setPin(true));
  app.delete<MessageParams>('/channels/:channelId/messages/:messageId/pin', setPin(false));

  app.get<{ Params: { channelId: string } }>('/channels/:channelId/pins', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const rows = db.prepare(
      `SELECT m.* FROM messages m JOIN message_pins p ON p.message_id = m.id WHERE m.channel_id = ? AND m.is_deleted = 0 ORDER BY p.pinned_at DESC`,
    ).all(a.channel.id) as MessageRow[];
    return ctx.records.channelMessages(rows, request.auth.userId);
  });

  app.post<MessageParams>('/channels/:channelId/messages/:messageId/poll/votes', async (request, reply) => {
    const userId = request.auth.userId;
    const a = readable(request.params.channelId, userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    const poll = db.prepare(`SELECT multiple_choice, closes_at FROM message_polls WHERE message_id = ?`).get(row.id) as
      { multiple_choice: number; closes_at: string | null } | undefined;
    if (!poll) throw notFound('messages.poll_not_found', 'This message has no poll.');
    if (poll.closes_at !== null && Date.parse(poll.closes_at) <= Date.now()) throw badRequest('messages.poll_closed', 'The poll is closed.');
    const optionId = requiredString(asBody(request.body), 'optionId', 'messages.poll_option_invalid');
    if (!db.prepare(`SELECT 1 FROM poll_options WHERE id = ? AND message_id = ?`).get(optionId, row.id)) {
      throw badRequest('messages.poll_option_invalid', 'That option is not part of the poll.');
    }
    db.transaction(() => {
      // Voting for an option already chosen takes the vote back; a single-choice poll keeps one vote.
      const had = db.prepare(`DELETE FROM poll_votes WHERE option_id = ? AND user_id = ?`).run(optionId, userId).changes > 0;
      if (had) return;
      if (!poll.multiple_choice) db.prepare(`DELETE FROM poll_votes WHERE message_id = ? AND user_id = ?`).run(row.id, userId);
      db.prepare(`INSERT INTO poll_votes (option_id, message_id, user_id) VALUES (?, ?, ?)`).run(optionId, row.id, userId);
    })();
    announceUpdate(a.channel.id, row.id);
    return reply.status(204).send();
  });

  app.get<MessageParams>('/channels/:channelId/messages/:messageId/reactions/details', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    const emoji = readEmoji(request.query as Record<string, unknown>);
    const users = db.prepare(
      `SELECT u.id, u.display_name, u.username, u.avatar_url FROM message_reactions r JOIN users u ON u.id = r.user_id
       WHERE r.message_id = ? AND r.emoji = ? ORDER BY r.created_at`,
    ).all(row.id, emoji) as { id: string; display_name: string; username: string; avatar_url: string | null }[];
    if (users.length === 0) return { reactions: [] };
    return {
      reactions: [{
        key: emoji, kind: 'unicode', unicodeEmoji: emoji, customEmoji: null, count: users.length,
        reactedByCurrentUser: users.some((u) => u.id === request.auth.userId),
        users: users.map((u) => ({
          userId: u.id, displayName: u.display_name, username: u.username, avatarUrl: u.avatar_url, isCurrentUser: u.id === request.auth.userId,
        })),
      }],
    };
  });

  // The reaction picker's custom emoji source. This service has no custom emoji, so members see none.
  app.get<{ Params: { serverId: string } }>('/servers/:serverId/emojis', async (request) => {
    const member = db.prepare(`SELECT 1 FROM members WHERE server_id = ? AND user_id = ?`).get(request.params.serverId, request.auth.userId);
    if (!member) throw notFound('servers.not_found', 'The server could not be found.');
    return [];
  });

  // Threads do not exist in this service yet: a readable channel simply has none.
  app.get<{ Params: { channelId: string } }>('/channels/:channelId/threads', async (request) => {
    readable(request.params.channelId, request.auth.userId);
    return { threads: [] };
  });

  app.post('/link-previews/resolve', async (request) => {
    const url = requiredString(asBody(request.body), 'url', 'link_preview.url_invalid');
    const preview = testPagePreview(url, ctx.origin);
    if (!preview) throw notFound('link_preview.not_found', 'No preview is available for this address.');
    return preview;
  });
}

/** The pages link previews are made from, served as plain HTML outside /api. */
export function registerTestPageRoutes(app: FastifyInstance): void {
  app.get<{ Params: { slug: string } }>(`${TEST_PAGE_PREFIX}:slug`, async (request, reply) => {
    const page = Object.prototype.hasOwnProperty.call(TEST_PAGES, request.params.slug) ? TEST_PAGES[request.params.slug] : undefined;
    if (!page) return reply.status(404).send({ code: 'common.not_found', message: 'No such page.' });
    return reply.type('text/html; charset=utf-8').header('Content-Security-Policy', "default-src 'none'").send(testPageHtml(page));
  });
}
