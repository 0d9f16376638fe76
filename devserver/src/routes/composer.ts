import type { FastifyInstance } from 'fastify';
import { runCommand } from '../domain/bots.js';
import { ensureServerDemoContent } from '../domain/demoContent.js';
import type { AppContext } from '../domain/context.js';
import { serverStickers } from '../domain/stickers.js';
import { insertChannelMessage } from '../domain/messages.js';
import { requireChannelMessage, requireMessageChannel, requirePosting } from '../domain/messageChannels.js';
import { requireServerAccess } from '../domain/servers.js';
import { requireUser } from '../domain/users.js';
import { notFound } from '../http/errors.js';
import { asBody } from '../http/validate.js';
import { channelGroup } from '../hub/groups.js';
import { demoMedia } from '../media/demoMedia.js';

type ChannelParams = { Params: { channelId: string } };

/** What the composer needs besides plain messages: stickers, bot commands and the GIF setup. */
export function registerComposerRoutes(api: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  const writableChannel = (channelId: string, userId: string) =>
    requireMessageChannel(db, channelId, userId, 'SendMessages');

  api.get<{ Params: { serverId: string } }>('/servers/:serverId/stickers', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    ensureServerDemoContent(db, a.server.id);
    return serverStickers(db, a.server.id, ctx.demoMediaUrl);
  });

  api.get<{ Params: { name: string } }>('/media/demo/:name', { config: { public: true } }, async (request, reply) => {
    const image = demoMedia().get(request.params.name);
    if (!image) throw notFound('common.not_found', 'No such image.');
    return reply
      .header('Content-Type', image.contentType)
      .header('Cache-Control', 'public, max-age=86400')
      .header('Cross-Origin-Resource-Policy', 'cross-origin')
      .header('X-Content-Type-Options', 'nosniff')
      .send(image.bytes);
  });

  api.get('/gifs/config', async (request, reply) => {
    const standIn = ctx.gifStandIn;
    if (!standIn) return reply.status(204).send();
    return { baseUrl: standIn.baseUrl, apiKey: standIn.apiKey, customerId: request.auth.userId };
  });

  api.post<ChannelParams>('/channels/:channelId/interactions/commands', async (request, reply) => {
    const a = writableChannel(request.params.channelId, request.auth.userId);
    requirePosting(a);
    const body = asBody(request.body);
    ensureServerDemoContent(db, a.server.id);
    const caller = requireUser(db, request.auth.userId);
    const { botUserId, answer } = runCommand(db, a.server.id, body.commandId, body.rawInput, caller.display_name);
    // The bot answers on the caller's behalf, so the caller's send limit and slowmode apply.
    ctx.limits.admitMessages(request.auth.userId, [a]);
    const id = insertChannelMessage(db, { channelId: a.channel.id, authorId: botUserId, content: answer });
    const row = requireChannelMessage(db, a.channel.id, id);
    ctx.hub.send([channelGroup(a.channel.id)], 'NewMessage', ctx.records.channelMessages([row])[0]);
    return reply.status(204).send();
  });
}
