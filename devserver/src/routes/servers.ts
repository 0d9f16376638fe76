import type { FastifyInstance } from 'fastify';
import { categoryRecord, channelRecord, isTextLike, listCategories, listChannels } from '../domain/channels.js';
import type { AppContext } from '../domain/context.js';
import {
  memberIds,
  memberRecords,
  memberServerIds,
  removeMembership,
  setMentionsEnabled,
  setNickname,
} from '../domain/members.js';
import { roleRecord, serverRoles } from '../domain/roles.js';
import {
  createServer,
  deleteServer,
  renameServer,
  requirePermission,
  requireServerAccess,
  serverRecord,
  type ServerAccess,
} from '../domain/servers.js';
import { serverAttachmentKeys } from '../domain/messages.js';
import { readStateSnapshot } from '../domain/readStates.js';
import { badRequest, forbidden } from '../http/errors.js';
import { asBody, optionalBoolean, queryInt, requireSafeName } from '../http/validate.js';
import { channelGroup, serverGroup, userGroup } from '../hub/groups.js';
import { serverCommands } from '../domain/bots.js';
import { ensureServerDemoContent } from '../domain/demoContent.js';

type ServerParams = { Params: { serverId: string } };

export const SERVER_NAME_MAX = 100;
export const NICKNAME_MAX = 32;

export function registerServerRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const access = (serverId: string, userId: string) => requireServerAccess(db, serverId, userId);

  app.get('/servers', async (request) => {
    return memberServerIds(db, request.auth.userId).map((serverId) => {
      const a = access(serverId, request.auth.userId);
      return serverRecord(db, a.server, a.permissions);
    });
  });

  app.post('/servers', async (request) => {
    const name = readServerName(asBody(request.body).name);
    const serverId = createServer(db, request.auth.userId, name);
    announceNewServer(ctx, request.auth.userId, serverId, 'ServerCreated');
    const a = access(serverId, request.auth.userId);
    return serverRecord(db, a.server, a.permissions);
  });

  app.get<ServerParams>('/servers/:serverId', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return serverRecord(db, a.server, a.permissions);
  });

  app.patch<ServerParams>('/servers/:serverId', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    requirePermission(a, 'ManageServerSettings');
    const name = readServerName(asBody(request.body).name);
    renameServer(db, a.server.id, name);
    ctx.hub.send([serverGroup(a.server.id)], 'ServerUpdated', { serverId: a.server.id });
    const fresh = access(a.server.id, request.auth.userId);
    return serverRecord(db, fresh.server, fresh.permissions);
  });

  app.delete<ServerParams>('/servers/:serverId', async (request, reply) => {
    const a = access(request.params.serverId, request.auth.userId);
    if (a.server.owner_id !== request.auth.userId)
      throw forbidden('messages.operation_forbidden', 'Only the owner can delete the server.');
    const members = memberIds(db, a.server.id);
    const channels = listChannels(db, a.server.id).map((c) => channelGroup(c.id));
    const files = serverAttachmentKeys(db, a.server.id);
    deleteServer(db, a.server.id);
    ctx.storage.discard(files);
    ctx.hub.send(members.map(userGroup), 'ServerRemoved', { serverId: a.server.id });
    for (const userId of members) dropServerGroups(ctx, userId, a.server.id, channels);
    return reply.status(204).send();
  });

  app.delete<ServerParams>('/servers/:serverId/membership', async (request, reply) => {
    const a = access(request.params.serverId, request.auth.userId);
    if (a.server.owner_id === request.auth.userId) {
      throw badRequest('moderation.owner_cannot_leave', 'The owner cannot leave the server.');
    }
    removeMember(ctx, a.server.id, request.auth.userId);
    return reply.status(204).send();
  });

  app.put<ServerParams>('/servers/:serverId/membership/mentions', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    const enabled = optionalBoolean(asBody(request.body), 'mentionsEnabled');
    if (enabled === undefined) throw badRequest('common.request_invalid', 'mentionsEnabled is required.');
    setMentionsEnabled(db, a.server.id, request.auth.userId, enabled);
    return { userId: request.auth.userId, mentionsEnabled: enabled };
  });

  app.get<ServerParams>('/servers/:serverId/members', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return memberRecords(db, a.server.id, (id) => ctx.hub.isConnected(id)).map((m) => m.record);
  });

  app.put<ServerParams>('/servers/:serverId/members/me/nickname', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    const body = asBody(request.body);
    const raw = body.nickname;
    if (raw !== undefined && raw !== null && typeof raw !== 'string')
      throw badRequest('common.request_invalid', 'nickname must be a string or null.');
    const nickname = typeof raw === 'string' ? raw.trim() : '';
    if (nickname.length > NICKNAME_MAX)
      throw badRequest('common.request_invalid', `A nickname holds at most ${NICKNAME_MAX} characters.`);
    setNickname(db, a.server.id, request.auth.userId, nickname ? requireSafeName(nickname) : null);
    ctx.hub.send([serverGroup(a.server.id)], 'ServerMembersChanged', { serverId: a.server.id });
    const own = memberRecords(db, a.server.id, (id) => ctx.hub.isConnected(id)).find(
      (m) => m.record.userId === request.auth.userId,
    );
    return own!.record;
  });

  app.get<ServerParams>('/servers/:serverId/members/directory', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    const query = request.query as Record<string, unknown>;
    const limit = queryInt(query.limit, 120, 1, 200);
    const cursor = typeof query.cursor === 'string' && query.cursor ? decodeCursor(query.cursor) : undefined;
    const rows = memberRecords(db, a.server.id, (id) => ctx.hub.isConnected(id), {
      afterJoinKey: cursor,
      limit: limit + 1,
    });
    const page = rows.slice(0, limit);
    return {
      members: page.map((m) => m.record),
      nextCursor: rows.length > limit ? Buffer.from(page[page.length - 1]!.joinKey).toString('base64url') : null,
    };
  });

  app.get<ServerParams>('/servers/:serverId/roles', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return serverRoles(db, a.server.id).map(roleRecord);
  });

  app.get<ServerParams>('/servers/:serverId/commands', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    ensureServerDemoContent(db, a.server.id);
    return serverCommands(db, a.server.id);
  });

  app.get<ServerParams>('/servers/:serverId/voice-state', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return listChannels(db, a.server.id)
      .filter((c) => c.type === 'voice' || c.type === 'stage')
      .map((c) => ({ channelId: c.id, participants: ctx.voice.occupants({ scope: 'channel', id: c.id }) }));
  });

  app.get<ServerParams>('/servers/:serverId/read-states', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return listChannels(db, a.server.id)
      .filter((c) => isTextLike(c.type) && visible(a))
      .map((c) => readStateSnapshot(db, request.auth.userId, c.id));
  });

  app.get<ServerParams>('/servers/:serverId/channels', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return visible(a) ? listChannels(db, a.server.id).map((c) => channelRecord(c, a.permissions)) : [];
  });

  app.get<ServerParams>('/servers/:serverId/channels/categories', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return listCategories(db, a.server.id).map(categoryRecord);
  });
}

const visible = (a: ServerAccess) => a.has('ViewChannel');

export function readServerName(raw: unknown): string {
  const name = typeof raw === 'string' ? raw.trim() : '';
  if (!name) throw badRequest('moderation.server_name_required', 'A server needs a name.');
  if (name.length > SERVER_NAME_MAX)
    throw badRequest('common.request_invalid', `A server name holds at most ${SERVER_NAME_MAX} characters.`);
  return requireSafeName(name);
}

/** The user's other sessions list a server that this one created or joined. */
export function announceNewServer(
  ctx: AppContext,
  userId: string,
  serverId: string,
  event: 'ServerCreated' | 'ServerJoined',
): void {
  ctx.hub.send([userGroup(userId)], event, { serverId });
}

function decodeCursor(cursor: string): string {
  const decoded = Buffer.from(cursor, 'base64url').toString('utf8');
  if (!/^\d{4}-\d{2}-\d{2}T[\d:.]+Z\|[A-Za-z0-9-]{1,64}$/.test(decoded)) {
    throw badRequest('moderation.member_list_cursor_invalid', 'The member list cursor is not valid.');
  }
  return decoded;
}

/** Takes a member out of a server, out of its hub groups, and tells the rest. */
function removeMember(ctx: AppContext, serverId: string, userId: string): void {
  const channels = listChannels(ctx.db, serverId).map((c) => channelGroup(c.id));
  removeMembership(ctx.db, serverId, userId);
  dropServerGroups(ctx, userId, serverId, channels);
  ctx.hub.send([serverGroup(serverId)], 'ServerMembersChanged', { serverId });
}

function dropServerGroups(ctx: AppContext, userId: string, serverId: string, channelGroups: string[]): void {
  const groups = new Set([serverGroup(serverId), ...channelGroups]);
  ctx.hub.removeUserFromGroups(userId, (g) => groups.has(g));
}
