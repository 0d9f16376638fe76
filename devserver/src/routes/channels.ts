import type { FastifyInstance } from 'fastify';
import { newId } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import {
  categoryRecord, channelRecord, listCategories, listChannels, requirePermission, requireServerAccess,
  type CategoryRow, type ChannelRow,
} from '../domain/servers.js';
import { badRequest, notFound } from '../http/errors.js';
import { asBody, optionalInteger, optionalString } from '../http/validate.js';
import { channelGroup, serverGroup } from '../hub/groups.js';

type ServerParams = { Params: { serverId: string } };
type ChannelParams = { Params: { serverId: string; channelId: string } };
type CategoryParams = { Params: { serverId: string; categoryId: string } };

const CHANNEL_TYPES = ['text', 'announcement', 'voice', 'stage', 'forum'] as const;
const NAME_MAX = 100;
const TOPIC_MAX = 1024;

/** Categories, channels and their order inside a server. */
export function registerChannelStructureRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const layoutChanged = (serverId: string) => ctx.hub.send([serverGroup(serverId)], 'ChannelLayoutChanged', { serverId });

  const findChannel = (serverId: string, channelId: string) => {
    const row = db.prepare(`SELECT * FROM channels WHERE id = ? AND server_id = ?`).get(channelId, serverId) as ChannelRow | undefined;
    if (!row) throw notFound('messages.channel_not_found', 'The channel could not be found.');
    return row;
  };
  const findCategory = (serverId: string, categoryId: string) => {
    const row = db.prepare(`SELECT * FROM categories WHERE id = ? AND server_id = ?`).get(categoryId, serverId) as CategoryRow | undefined;
    if (!row) throw notFound('channels.category_not_found', 'The category could not be found.');
    return row;
  };

  app.post<ServerParams>('/servers/:serverId/channels', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateChannels');
    const body = asBody(request.body);
    const type = optionalString(body, 'type') ?? 'text';
    if (!(CHANNEL_TYPES as readonly string[]).includes(type)) throw badRequest('voice.channel_type_invalid', 'Unknown channel type.');
    const name = readName(body.name, type === 'text' || type === 'announcement');
    const topic = readTopic(body.topic);
    const categoryId = optionalString(body, 'categoryId') ?? null;
    if (categoryId) findCategory(a.server.id, categoryId);
    const { next } = db.prepare(`SELECT COALESCE(MAX(position) + 1, 0) AS next FROM channels WHERE server_id = ? AND category_id IS ?`)
      .get(a.server.id, categoryId) as { next: number };
    const id = newId();
    db.prepare(`INSERT INTO channels (id, server_id, category_id, name, type, topic, position) VALUES (?, ?, ?, ?, ?, ?, ?)`)
      .run(id, a.server.id, categoryId, name, type, topic, next);
    layoutChanged(a.server.id);
    return channelRecord(findChannel(a.server.id, id), a.permissions);
  });

  app.patch<ChannelParams>('/servers/:serverId/channels/:channelId', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'EditChannels');
    const channel = findChannel(a.server.id, request.params.channelId);
    const body = asBody(request.body);
    const name = body.name === undefined ? channel.name : readName(body.name, channel.type === 'text' || channel.type === 'announcement');
    const topic = body.topic === undefined ? channel.topic : readTopic(body.topic);
    const slowmode = channel.type === 'text'
      ? optionalInteger(body, 'slowmodeSeconds', 0, 21600, 'messages.slowmode_invalid') ?? channel.slowmode_seconds
      : channel.slowmode_seconds;
    db.prepare(`UPDATE channels SET name = ?, topic = ?, slowmode_seconds = ? WHERE id = ?`).run(name, topic, slowmode, channel.id);
    layoutChanged(a.server.id);
    return channelRecord(findChannel(a.server.id, channel.id), a.permissions);
  });

  app.delete<ChannelParams>('/servers/:serverId/channels/:channelId', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'DeleteChannels');
    const channel = findChannel(a.server.id, request.params.channelId);
    db.prepare(`DELETE FROM channels WHERE id = ?`).run(channel.id);
    layoutChanged(a.server.id);
    const group = channelGroup(channel.id);
    for (const userId of (db.prepare(`SELECT user_id FROM members WHERE server_id = ?`).all(a.server.id) as { user_id: string }[])) {
      ctx.hub.removeUserFromGroups(userId.user_id, (g) => g === group);
    }
    return reply.status(204).send();
  });

  app.post<ServerParams>('/servers/:serverId/channels/categories', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateChannels');
    const name = readName(asBody(request.body).name, false);
    const { next } = db.prepare(`SELECT COALESCE(MAX(position) + 1, 0) AS next FROM categories WHERE server_id = ?`).get(a.server.id) as { next: number };
    const id = newId();
    db.prepare(`INSERT INTO categories (id, server_id, name, position) VALUES (?, ?, ?, ?)`).run(id, a.server.id, name, next);
    layoutChanged(a.server.id);
    return categoryRecord(findCategory(a.server.id, id));
  });

  app.patch<CategoryParams>('/servers/:serverId/channels/categories/:categoryId', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'EditChannels');
    const category = findCategory(a.server.id, request.params.categoryId);
    db.prepare(`UPDATE categories SET name = ? WHERE id = ?`).run(readName(asBody(request.body).name, false), category.id);
    layoutChanged(a.server.id);
    return categoryRecord(findCategory(a.server.id, category.id));
  });

  app.delete<CategoryParams>('/servers/:serverId/channels/categories/:categoryId', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'DeleteChannels');
    const category = findCategory(a.server.id, request.params.categoryId);
    // Its channels stay, moved to the top level.
    db.prepare(`DELETE FROM categories WHERE id = ?`).run(category.id);
    layoutChanged(a.server.id);
    return reply.status(204).send();
  });

  app.put<ServerParams>('/servers/:serverId/channels/layout', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'ManageChannelOrder');
    const body = asBody(request.body);
    const categories = Array.isArray(body.categories) ? body.categories : [];
    const channels = Array.isArray(body.channels) ? body.channels : [];
    const knownCategories = new Set(listCategories(db, a.server.id).map((c) => c.id));
    const knownChannels = new Set(listChannels(db, a.server.id).map((c) => c.id));
    const invalid = () => badRequest('common.request_invalid', 'The layout names unknown channels or categories.');
    for (const c of categories) {
      if (!c || typeof c.id !== 'string' || !knownCategories.has(c.id) || !Number.isInteger(c.position)) throw invalid();
    }
    for (const c of channels) {
      if (!c || typeof c.id !== 'string' || !knownChannels.has(c.id) || !Number.isInteger(c.position)) throw invalid();
      if (c.categoryId !== null && c.categoryId !== undefined && !knownCategories.has(c.categoryId)) throw invalid();
    }
    db.transaction(() => {
      for (const c of categories) db.prepare(`UPDATE categories SET position = ? WHERE id = ?`).run(c.position, c.id);
      for (const c of channels) db.prepare(`UPDATE channels SET position = ?, category_id = ? WHERE id = ?`).run(c.position, c.categoryId ?? null, c.id);
    })();
    layoutChanged(a.server.id);
    return reply.status(204).send();
  });
}

/** Text channel names are lower-case with dashes, like the client shows them; others keep their form. */
function readName(raw: unknown, slug: boolean): string {
  let name = typeof raw === 'string' ? raw.trim() : '';
  if (slug) name = name.toLowerCase().replace(/\s+/g, '-');
  if (!name || name.length > NAME_MAX) throw badRequest('common.request_invalid', `A name holds 1 to ${NAME_MAX} characters.`);
  return name;
}

function readTopic(raw: unknown): string | null {
  if (raw === null || raw === undefined) return null;
  if (typeof raw !== 'string' || raw.length > TOPIC_MAX) throw badRequest('common.request_invalid', `A topic holds at most ${TOPIC_MAX} characters.`);
  return raw.trim() || null;
}
