import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { badRequest } from '../http/errors.js';
import { asBody, optionalBoolean, optionalString, stringList } from '../http/validate.js';

export function registerNotificationRoutes(app: FastifyInstance, ctx: AppContext): void {
  app.get('/notifications', async (request) => ctx.notifications.list(request.auth.userId));
  app.get('/notifications/unread-count', async (request) => ({
    unreadCount: ctx.notifications.unreadCount(request.auth.userId),
  }));
  app.get('/notifications/channel-tag-counts', async (request) =>
    ctx.notifications.channelTagCounts(request.auth.userId),
  );

  app.post('/notifications/read', async (request, reply) => {
    const body = asBody(request.body);
    const ids = stringList(body, 'notificationIds', 500);
    const channelId = optionalString(body, 'channelId');
    const conversationId = optionalString(body, 'conversationId');
    const all = optionalBoolean(body, 'markAll') === true;
    if (!ids.length && !channelId && !conversationId && !all) {
      throw badRequest('common.request_invalid', 'Name the notifications to mark read.');
    }
    // Every statement is scoped to the caller, so foreign ids simply match nothing.
    ctx.notifications.markRead(request.auth.userId, { ids, channelId, conversationId, all });
    return reply.status(204).send();
  });
}
