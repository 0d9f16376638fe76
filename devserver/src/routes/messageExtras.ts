import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { findMember } from '../domain/members.js';
import {
  findPoll,
  isPollOption,
  linkPreviewOf,
  messageRevisions,
  pinMessage,
  pinnedMessages,
  togglePollVote,
  unpinMessage,
} from '../domain/messageExtras.js';
import { insertChannelMessage, type MessageRow } from '../domain/messages.js';
import { reactionUsers, readEmoji } from '../domain/reactions.js';
import { requireChannelMessage, requireMessageChannel, requirePosting } from '../domain/messageChannels.js';
import { requireChannelAccess, type ChannelAccess } from '../domain/servers.js';
import { TEST_PAGE_PREFIX, TEST_PAGES, testPageHtml, testPagePreview } from '../domain/testPages.js';
import { findUser } from '../domain/users.js';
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
    return messageRevisions(db, row.id).map((r) => ({ id: r.id, content: r.content, capturedAt: r.captured_at }));
  });

  app.post<MessageParams>('/channels/:channelId/messages/:messageId/forward', async (request, reply) => {
    const userId = request.auth.userId;
    const source = readable(request.params.channelId, userId);
    const row = findMessage(source.channel.id, request.params.messageId);
    const targetIds = [
      ...new Set(
        stringList(asBody(request.body), 'targetChannelIds', MAX_FORWARD_TARGETS, 'messages.forward_target_invalid'),
      ),
    ];
    if (targetIds.length === 0) throw badRequest('messages.forward_target_invalid', 'Pick at least one channel.');
    const targets = targetIds.map((id) => {
      const t = requireChannelAccess(db, id, userId);
      if (t.channel.type !== 'text' || t.channel.id === source.channel.id || !t.has('SendMessages')) {
        throw forbidden('messages.forward_target_invalid', 'You cannot forward to that channel.');
      }
      requirePosting(t);
      return t;
    });
    const forwardedFrom = {
      authorDisplayName: findUser(db, row.author_id)?.display_name ?? '',
      channelName: source.channel.name,
    };
    ctx.limits.admitMessages(userId, targets);
    const linkPreview = linkPreviewOf(db, row.id);
    for (const target of targets) {
      const id = insertChannelMessage(db, {
        channelId: target.channel.id,
        authorId: userId,
        content: row.content,
        forwardedFrom,
        linkPreview,
      });
      const created = findMessage(target.channel.id, id);
      ctx.hub.send([channelGroup(target.channel.id)], 'NewMessage', recordFor(created, null));
    }
    return reply.status(204).send();
  });

  const setPin =
    (pinned: boolean) => async (request: { params: MessageParams['Params']; auth: { userId: string } }) => {
      const a = readable(request.params.channelId, request.auth.userId);
      if (!a.has('ManageMessages')) throw forbidden('messages.operation_forbidden', 'You cannot pin messages here.');
      const row = findMessage(a.channel.id, request.params.messageId);
      if (pinned) pinMessage(db, row.id, request.auth.userId);
      else unpinMessage(db, row.id);
      announceUpdate(a.channel.id, row.id);
      return recordFor(row, request.auth.userId);
    };
  app.put<MessageParams>('/channels/:channelId/messages/:messageId/pin', setPin(true));
  app.delete<MessageParams>('/channels/:channelId/messages/:messageId/pin', setPin(false));

  app.get<{ Params: { channelId: string } }>('/channels/:channelId/pins', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    return ctx.records.channelMessages(pinnedMessages(db, a.channel.id), request.auth.userId);
  });

  app.post<MessageParams>('/channels/:channelId/messages/:messageId/poll/votes', async (request, reply) => {
    const userId = request.auth.userId;
    const a = readable(request.params.channelId, userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    const poll = findPoll(db, row.id);
    if (!poll) throw notFound('messages.poll_not_found', 'This message has no poll.');
    if (poll.closes_at !== null && Date.parse(poll.closes_at) <= Date.now())
      throw badRequest('messages.poll_closed', 'The poll is closed.');
    const optionId = requiredString(asBody(request.body), 'optionId', 'messages.poll_option_invalid');
    if (!isPollOption(db, optionId, row.id)) {
      throw badRequest('messages.poll_option_invalid', 'That option is not part of the poll.');
    }
    togglePollVote(db, row.id, optionId, userId, poll.multiple_choice === 1);
    announceUpdate(a.channel.id, row.id);
    return reply.status(204).send();
  });

  app.get<MessageParams>('/channels/:channelId/messages/:messageId/reactions/details', async (request) => {
    const a = readable(request.params.channelId, request.auth.userId);
    const row = findMessage(a.channel.id, request.params.messageId);
    const emoji = readEmoji(request.query as Record<string, unknown>);
    const users = reactionUsers(db, row.id, emoji);
    if (users.length === 0) return { reactions: [] };
    return {
      reactions: [
        {
          key: emoji,
          kind: 'unicode',
          unicodeEmoji: emoji,
          customEmoji: null,
          count: users.length,
          reactedByCurrentUser: users.some((u) => u.id === request.auth.userId),
          users: users.map((u) => ({
            userId: u.id,
            displayName: u.display_name,
            username: u.username,
            avatarUrl: u.avatar_url,
            isCurrentUser: u.id === request.auth.userId,
          })),
        },
      ],
    };
  });

  // The reaction picker's custom emoji source. This service has no custom emoji, so members see none.
  app.get<{ Params: { serverId: string } }>('/servers/:serverId/emojis', async (request) => {
    if (!findMember(db, request.params.serverId, request.auth.userId))
      throw notFound('servers.not_found', 'The server could not be found.');
    return [];
  });

  // This service has no threads: a readable channel simply has none.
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
    const page = Object.prototype.hasOwnProperty.call(TEST_PAGES, request.params.slug)
      ? TEST_PAGES[request.params.slug]
      : undefined;
    if (!page) return reply.status(404).send({ code: 'common.not_found', message: 'No such page.' });
    return reply
      .type('text/html; charset=utf-8')
      .header('Content-Security-Policy', "default-src 'none'")
      .send(testPageHtml(page));
  });
}
