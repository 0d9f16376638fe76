import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { requireConversation, requireConversationMessage } from '../domain/conversations.js';
import { requireChannelMessage, requireMessageChannel } from '../domain/messageChannels.js';
import { fileMessageReport } from '../domain/messageReports.js';
import { badRequest, conflict } from '../http/errors.js';
import { asBody, optionalString } from '../http/validate.js';

type ChannelMessageParams = { Params: { channelId: string; messageId: string } };
type ConversationMessageParams = { Params: { conversationId: string; messageId: string } };

const REASON_MAX = 500;

/**
 * Reporting a channel message or a conversation message: once the caller has shown that they
 * can see the message, the same rules hold for both.
 */
export function registerMessageReportRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  /** The rules once the caller has reached the message: not their own, a short reason, one report each. */
  const fileReport = (request: FastifyRequest, reply: FastifyReply, message: { id: string; author_id: string }) => {
    if (message.author_id === request.auth.userId)
      throw badRequest('messages.self_report_forbidden', 'You cannot report your own message.');
    const reason = optionalString(asBody(request.body), 'reason')?.trim() || null;
    if (reason && reason.length > REASON_MAX) {
      throw badRequest(
        'messages.report_reason_too_long',
        `The report reason must be ${REASON_MAX} characters or fewer.`,
      );
    }
    if (!fileMessageReport(db, message.id, request.auth.userId, reason)) {
      throw conflict('messages.report_already_exists', 'You have already reported this message.');
    }
    return reply.status(204).send();
  };

  app.post<ChannelMessageParams>('/channels/:channelId/messages/:messageId/report', async (request, reply) => {
    const access = requireMessageChannel(db, request.params.channelId, request.auth.userId, 'ReadMessageHistory');
    return fileReport(request, reply, requireChannelMessage(db, access.channel.id, request.params.messageId));
  });

  app.post<ConversationMessageParams>(
    '/conversations/:conversationId/messages/:messageId/report',
    async (request, reply) => {
      const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
      return fileReport(request, reply, requireConversationMessage(db, conversation.id, request.params.messageId));
    },
  );
}
