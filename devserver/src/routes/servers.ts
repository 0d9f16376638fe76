import type { FastifyInstance } from 'fastify';
import { newId, nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import type { Db } from '../db/database.js';
import { EVERYONE_PERMISSIONS, MODERATOR_PERMISSIONS } from '../domain/permissions.js';
import {
  categoryRecord, channelRecord, isTextLike, listCategories, listChannels, memberIds, memberRecords,
  requirePermission, requireServerAccess, roleRecord, serverRecord, type RoleRow, type ServerAccess,
} from '../domain/servers.js';
import { readStateSnapshot } from '../domain/readStates.js';
import { badRequest, forbidden } from '../http/errors.js';
import { asBody, optionalBoolean, queryInt } from '../http/validate.js';
import { channelGroup, serverGroup, userGroup } from '../hub/groups.js';
import { serverCommands } from '../domain/bots.js';
import { ensureServerDemoContent } from '../domain/demoContent.js';

type ServerParams = { Params: { serverId: string } };

export const SERVER_NAME_MAX = 100;

export function registerServerRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const access = (serverId: string, userId: string) => requireServerAccess(db, serverId, userId);

  app.get('/servers', async (request) => {
    const ids = db.prepare(`SELECT server_id FROM members WHERE user_id = ? ORDER BY joined_at`).all(request.auth.userId) as { server_id: string }[];
    return ids.map(({ server_id }) => {
      const a = access(server_id, request.auth.userId);
      return serverRecord(db, a.server, a.permissions);
    });
  });

  app.post('/servers', async (request) => {
    const name = readServerName(asBody(request.body).name);
    const serverId = createServer(db, request.auth.userId, name);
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
    db.prepare(`UPDATE servers SET name = ? WHERE id = ?`).run(name, a.server.id);
    ctx.hub.send([serverGroup(a.server.id)], 'ServerUpdated', { serverId: a.server.id });
    const fresh = access(a.server.id, request.auth.userId);
    return serverRecord(db, fresh.server, fresh.permissions);
  });

  app.delete<ServerParams>('/servers/:serverId', async (request, reply) => {
    const a = access(request.params.serverId, request.auth.userId);
    if (a.server.owner_id !== request.auth.userId) throw forbidden('messages.operation_forbidden', 'Only the owner can delete the server.');
    const members = memberIds(db, a.server.id);
    const channels = listChannels(db, a.server.id).map((c) => channelGroup(c.id));
    db.prepare(`DELETE FROM servers WHERE id = ?`).run(a.server.id);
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
    db.prepare(`UPDATE members SET mentions_enabled = ? WHERE server_id = ? AND user_id = ?`).run(enabled ? 1 : 0, a.server.id, request.auth.userId);
    return { userId: request.auth.userId, mentionsEnabled: enabled };
  });

  app.get<ServerParams>('/servers/:serverId/members', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return memberRecords(db, a.server.id, (id) => ctx.hub.isConnected(id)).map((m) => m.record);
  });

  app.get<ServerParams>('/servers/:serverId/members/directory', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    const query = request.query as Record<string, unknown>;
    const limit = queryInt(query.limit, 120, 1, 200);
    const cursor = typeof query.cursor === 'string' && query.cursor ? decodeCursor(query.cursor) : undefined;
    const rows = memberRecords(db, a.server.id, (id) => ctx.hub.isConnected(id), { afterJoinKey: cursor, limit: limit + 1 });
    const page = rows.slice(0, limit);
    return {
      members: page.map((m) => m.record),
      nextCursor: rows.length > limit ? Buffer.from(page[page.length - 1]!.joinKey).toString('base64url') : null,
    };
  });

  app.get<ServerParams>('/servers/:serverId/roles', async (request) => {
    const a = access(request.params.serverId, request.auth.userId);
    return (db.prepare(`SELECT * FROM roles WHERE server_id = ? ORDER BY position DESC, name`).all(a.server.id) as RoleRow[]).map(roleRecord);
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

function readServerName(raw: unknown): string {
  const name = typeof raw === 'string' ? raw.trim() : '';
  if (!name) throw badRequest('moderation.server_name_required', 'A server needs a name.');
  if (name.length > SERVER_NAME_MAX) throw badRequest('common.request_invalid', `A server name holds at most ${SERVER_NAME_MAX} characters.`);
  return name;
}

function decodeCursor(cursor: string): string {
  const decoded = Buffer.from(cursor, 'base64url').toString('utf8');
  if (!/^\d{4}-\d{2}-\d{2}T[\d:.]+Z\|[A-Za-z0-9-]{1,64}$/.test(decoded)) {
    throw badRequest('moderation.member_list_cursor_invalid', 'The member list cursor is not valid.');
  }
  return decoded;
}

/** Creates a server with its default roles and a first set of channels; returns its id. */
export function createServer(db: Db, ownerId: string, name: string): string {
  const serverId = newId();
  const now = nowIso();
  db.transaction(() => {
    db.prepare(`INSERT INTO servers (id, name, owner_id, created_at) VALUES (?, ?, ?, ?)`).run(serverId, name, ownerId, now);
    db.prepare(`INSERT INTO roles (id, server_id, name, permissions, position, is_default) VALUES (?, ?, '@everyone', ?, 0, 1)`)
      .run(newId(), serverId, JSON.stringify(EVERYONE_PERMISSIONS));
    db.prepare(`INSERT INTO roles (id, server_id, name, color_hex, permissions, position, display_separately, mentionable) VALUES (?, ?, 'Moderator', '#3498DB', ?, 1, 1, 1)`)
      .run(newId(), serverId, JSON.stringify(MODERATOR_PERMISSIONS));
    db.prepare(`INSERT INTO members (server_id, user_id, joined_at) VALUES (?, ?, ?)`).run(serverId, ownerId, now);
    const text = newId();
    const voice = newId();
    db.prepare(`INSERT INTO categories (id, server_id, name, position) VALUES (?, ?, 'Text Channels', 0), (?, ?, 'Voice Channels', 1)`)
      .run(text, serverId, voice, serverId);
    db.prepare(`INSERT INTO channels (id, server_id, category_id, name, type, position) VALUES (?, ?, ?, 'general', 'text', 0), (?, ?, ?, 'General', 'voice', 0)`)
      .run(newId(), serverId, text, newId(), serverId, voice);
  })();
  return serverId;
}

/** Takes a member out of a server, out of its hub groups, and tells the rest. */
export function removeMember(ctx: AppContext, serverId: string, userId: string): void {
  const channels = listChannels(ctx.db, serverId).map((c) => channelGroup(c.id));
  ctx.db.prepare(`DELETE FROM members WHERE server_id = ? AND user_id = ?`).run(serverId, userId);
  ctx.db.prepare(`DELETE FROM channel_read_states WHERE user_id = ? AND channel_id IN (SELECT id FROM channels WHERE server_id = ?)`).run(userId, serverId);
  dropServerGroups(ctx, userId, serverId, channels);
  ctx.hub.send([serverGroup(serverId)], 'ServerMembersChanged', { serverId });
}

function dropServerGroups(ctx: AppContext, userId: string, serverId: string, channelGroups: string[]): void {
  const groups = new Set([serverGroup(serverId), ...channelGroups]);
  ctx.hub.removeUserFromGroups(userId, (g) => groups.has(g));
}
