import type { FastifyInstance } from 'fastify';
import {
  categoryRecord,
  channelRecord,
  createCategory,
  createChannel,
  deleteCategory,
  deleteChannel,
  listCategories,
  listChannels,
  renameCategory,
  requireServerCategory,
  requireServerChannel,
  saveChannelLayout,
  updateChannel,
  type ChannelRow,
} from '../domain/channels.js';
import type { AppContext } from '../domain/context.js';
import { memberIds } from '../domain/members.js';
import { channelAttachmentKeys } from '../domain/messages.js';
import { requirePermission, requireServerAccess } from '../domain/servers.js';
import { badRequest } from '../http/errors.js';
import { asBody, optionalId, optionalInteger, optionalString, requireSafeName } from '../http/validate.js';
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
  const layoutChanged = (serverId: string) =>
    ctx.hub.send([serverGroup(serverId)], 'ChannelLayoutChanged', { serverId });

  app.post<ServerParams>('/servers/:serverId/channels', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateChannels');
    const body = asBody(request.body);
    const type = optionalString(body, 'type') ?? 'text';
    if (!(CHANNEL_TYPES as readonly string[]).includes(type))
      throw badRequest('voice.channel_type_invalid', 'Unknown channel type.');
    const name = readName(body.name, type === 'text' || type === 'announcement');
    const topic = readTopic(body.topic);
    const categoryId = optionalId(body, 'categoryId') ?? null;
    if (categoryId) requireServerCategory(db, a.server.id, categoryId);
    const id = createChannel(db, a.server.id, {
      category_id: categoryId,
      name,
      type: type as ChannelRow['type'],
      topic,
    });
    layoutChanged(a.server.id);
    return channelRecord(requireServerChannel(db, a.server.id, id), a.permissions);
  });

  app.patch<ChannelParams>('/servers/:serverId/channels/:channelId', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'EditChannels');
    const channel = requireServerChannel(db, a.server.id, request.params.channelId);
    const body = asBody(request.body);
    const name =
      body.name === undefined
        ? channel.name
        : readName(body.name, channel.type === 'text' || channel.type === 'announcement');
    const topic = body.topic === undefined ? channel.topic : readTopic(body.topic);
    const slowmode =
      channel.type === 'text'
        ? (optionalInteger(body, 'slowmodeSeconds', 0, 21600, 'messages.slowmode_invalid') ?? channel.slowmode_seconds)
        : channel.slowmode_seconds;
    updateChannel(db, channel.id, { name, topic, slowmode_seconds: slowmode });
    layoutChanged(a.server.id);
    return channelRecord(requireServerChannel(db, a.server.id, channel.id), a.permissions);
  });

  app.delete<ChannelParams>('/servers/:serverId/channels/:channelId', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'DeleteChannels');
    const channel = requireServerChannel(db, a.server.id, request.params.channelId);
    const files = channelAttachmentKeys(db, channel.id);
    deleteChannel(db, channel.id);
    ctx.storage.discard(files);
    layoutChanged(a.server.id);
    const group = channelGroup(channel.id);
    for (const userId of memberIds(db, a.server.id)) ctx.hub.removeUserFromGroups(userId, (g) => g === group);
    return reply.status(204).send();
  });

  app.post<ServerParams>('/servers/:serverId/channels/categories', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateChannels');
    const name = readName(asBody(request.body).name, false);
    const id = createCategory(db, a.server.id, name);
    layoutChanged(a.server.id);
    return categoryRecord(requireServerCategory(db, a.server.id, id));
  });

  app.patch<CategoryParams>('/servers/:serverId/channels/categories/:categoryId', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'EditChannels');
    const category = requireServerCategory(db, a.server.id, request.params.categoryId);
    renameCategory(db, category.id, readName(asBody(request.body).name, false));
    layoutChanged(a.server.id);
    return categoryRecord(requireServerCategory(db, a.server.id, category.id));
  });

  app.delete<CategoryParams>('/servers/:serverId/channels/categories/:categoryId', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'DeleteChannels');
    const category = requireServerCategory(db, a.server.id, request.params.categoryId);
    deleteCategory(db, category.id);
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
      if (!c || typeof c.id !== 'string' || !knownCategories.has(c.id) || !Number.isInteger(c.position))
        throw invalid();
    }
    for (const c of channels) {
      if (!c || typeof c.id !== 'string' || !knownChannels.has(c.id) || !Number.isInteger(c.position)) throw invalid();
      if (c.categoryId !== null && c.categoryId !== undefined && !knownCategories.has(c.categoryId)) throw invalid();
    }
    saveChannelLayout(
      db,
      categories.map((c) => ({ id: c.id, position: c.position })),
      channels.map((c) => ({ id: c.id, position: c.position, category_id: c.categoryId ?? null })),
    );
    layoutChanged(a.server.id);
    return reply.status(204).send();
  });
}

/** Text channel names are lower-case with dashes, like the client shows them; others keep their form. */
function readName(raw: unknown, slug: boolean): string {
  let name = typeof raw === 'string' ? raw.trim() : '';
  if (slug) name = name.toLowerCase().replace(/\s+/g, '-');
  if (!name || name.length > NAME_MAX)
    throw badRequest('common.request_invalid', `A name holds 1 to ${NAME_MAX} characters.`);
  return requireSafeName(name);
}

function readTopic(raw: unknown): string | null {
  if (raw === null || raw === undefined) return null;
  if (typeof raw !== 'string' || raw.length > TOPIC_MAX)
    throw badRequest('common.request_invalid', `A topic holds at most ${TOPIC_MAX} characters.`);
  return raw.trim() || null;
}
