import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { conversationMemberIds, requireConversation, requireConversationMessage } from '../domain/conversations.js';
import { addReaction, clearReactions, reactionLists, readEmoji, removeReaction } from '../domain/reactions.js';
import { requireChannelMessage, requireMessageChannel } from '../domain/messageChannels.js';
import { forbidden } from '../http/errors.js';
import { asBody } from '../http/validate.js';
import { channelGroup, conversationGroup, userGroup } from '../hub/groups.js';

type ChannelMessage = { Params: { channelId: string; messageId: string } };
type ChannelMessageUser = { Params: { channelId: string; messageId: string; userId: string } };
type ConversationMessage = { Params: { conversationId: string; messageId: string } };

/**
 * Reactions on channel and conversation messages. Every change answers with the caller's view of
 * the list and tells the channel (or everyone in the conversation) with the list as a broadcast,
 * whose `reactedByCurrentUser` flags are all false: each client keeps its own. The list stays small
 * because a message carries a bounded number of different emoji, and changes are rate limited.
 */
export function registerReactionRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const listFor = (messageId: string, viewerId: string | null) =>
    reactionLists(db, [messageId], viewerId).get(messageId) ?? [];

  const channelMessage = (channelId: string, messageId: string, userId: string) => {
    const access = requireMessageChannel(db, channelId, userId, 'ReadMessageHistory');
    requireChannelMessage(db, access.channel.id, messageId);
    return access;
  };
  const announceChannel = (channelId: string, messageId: string) =>
    ctx.hub.send([channelGroup(channelId)], 'MessageReactionUpdated', {
      channelId,
      messageId,
      reactions: listFor(messageId, null),
    });

  app.put<ChannelMessage>('/channels/:channelId/messages/:messageId/reactions/me', async (request) => {
    const { channelId, messageId } = request.params;
    const access = channelMessage(channelId, messageId, request.auth.userId);
    if (!access.has('AddReactions'))
      throw forbidden('reactions.operation_forbidden', 'You cannot react in this channel.');
    const emoji = readEmoji(asBody(request.body));
    ctx.limits.admitReaction(request.auth.userId);
    addReaction(db, messageId, request.auth.userId, emoji);
    announceChannel(channelId, messageId);
    return { reactions: listFor(messageId, request.auth.userId) };
  });

  app.delete<ChannelMessage>('/channels/:channelId/messages/:messageId/reactions/me', async (request) => {
    const { channelId, messageId } = request.params;
    channelMessage(channelId, messageId, request.auth.userId);
    const emoji = readEmoji(asBody(request.body));
    ctx.limits.admitReaction(request.auth.userId);
    removeReaction(db, messageId, request.auth.userId, emoji);
    announceChannel(channelId, messageId);
    return { reactions: listFor(messageId, request.auth.userId) };
  });

  app.delete<ChannelMessageUser>(
    '/channels/:channelId/messages/:messageId/reactions/users/:userId',
    async (request) => {
      const { channelId, messageId, userId } = request.params;
      const access = channelMessage(channelId, messageId, request.auth.userId);
      if (!access.has('ManageReactions'))
        throw forbidden('reactions.operation_forbidden', 'You cannot remove reactions of others.');
      const emoji = readEmoji(asBody(request.body));
      ctx.limits.admitReaction(request.auth.userId);
      removeReaction(db, messageId, userId, emoji);
      announceChannel(channelId, messageId);
      return { reactions: listFor(messageId, request.auth.userId) };
    },
  );

  app.delete<ChannelMessage>('/channels/:channelId/messages/:messageId/reactions', async (request, reply) => {
    const { channelId, messageId } = request.params;
    const access = channelMessage(channelId, messageId, request.auth.userId);
    if (!access.has('ManageReactions')) throw forbidden('reactions.operation_forbidden', 'You cannot clear reactions.');
    ctx.limits.admitReaction(request.auth.userId);
    clearReactions(db, messageId);
    announceChannel(channelId, messageId);
    return reply.status(204).send();
  });

  /** The members of a conversation the caller belongs to, once the message is known to be there. */
  const conversationMessage = (conversationId: string, messageId: string, userId: string) => {
    requireConversation(db, conversationId, userId, 'conversations.not_found');
    requireConversationMessage(db, conversationId, messageId);
    return conversationMemberIds(db, conversationId);
  };
  const announceConversation = (conversationId: string, messageId: string, members: string[]) =>
    ctx.hub.send([conversationGroup(conversationId), ...members.map(userGroup)], 'ConversationMessageReactionUpdated', {
      conversationId,
      messageId,
      reactions: listFor(messageId, null),
    });

  app.put<ConversationMessage>('/conversations/:conversationId/messages/:messageId/reactions/me', async (request) => {
    const { conversationId, messageId } = request.params;
    const members = conversationMessage(conversationId, messageId, request.auth.userId);
    const emoji = readEmoji(asBody(request.body));
    ctx.limits.admitReaction(request.auth.userId);
    addReaction(db, messageId, request.auth.userId, emoji);
    announceConversation(conversationId, messageId, members);
    return { reactions: listFor(messageId, request.auth.userId) };
  });

  app.delete<ConversationMessage>(
    '/conversations/:conversationId/messages/:messageId/reactions/me',
    async (request) => {
      const { conversationId, messageId } = request.params;
      const members = conversationMessage(conversationId, messageId, request.auth.userId);
      const emoji = readEmoji(asBody(request.body));
      ctx.limits.admitReaction(request.auth.userId);
      removeReaction(db, messageId, request.auth.userId, emoji);
      announceConversation(conversationId, messageId, members);
      return { reactions: listFor(messageId, request.auth.userId) };
    },
  );
}
