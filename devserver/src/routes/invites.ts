import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import type { Db } from '../db/database.js';
import {
  createInvite,
  deleteInvite,
  joinThroughInvite,
  resolveInvite,
  serverInvites,
  type InviteRow,
} from '../domain/invites.js';
import { findMember, memberCount } from '../domain/members.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { requirePermission, requireServerAccess, serverRecord } from '../domain/servers.js';
import { findUser } from '../domain/users.js';
import { ApiError, conflict, forbidden, notFound } from '../http/errors.js';
import { asBody, optionalBoolean, optionalInteger } from '../http/validate.js';
import { serverGroup } from '../hub/groups.js';
import { announceNewServer } from './servers.js';

export const inviteRecord = (db: Db, row: InviteRow) => ({
  id: row.id,
  code: row.code,
  createdAt: row.created_at,
  creatorDisplayName: findUser(db, row.creator_id)?.display_name ?? '',
  expiresAt: row.expires_at,
  maxUses: row.max_uses,
  useCount: row.use_count,
});

export function registerInviteRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const record = (row: InviteRow) => inviteRecord(db, row);

  app.post<{ Params: { serverId: string } }>('/servers/:serverId/invites', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateInvites');
    const body = asBody(request.body);
    const unlimited = optionalBoolean(body, 'isUnlimited') ?? false;
    const hours = optionalInteger(body, 'expiresInHours', 1, 24 * 30, 'invites.expiry_invalid');
    if (unlimited && !a.has('ManageInvites'))
      throw forbidden('invites.expiry_invalid', 'You cannot create permanent invites.');
    const maxUses = optionalInteger(body, 'maxUses', 0, 1000, 'invites.max_uses_invalid') || null;
    const expiresAt = unlimited ? null : new Date(Date.now() + (hours ?? 24) * 3_600_000).toISOString();
    return record(createInvite(db, a.server.id, request.auth.userId, { expiresAt, maxUses }));
  });

  app.get<{ Params: { serverId: string } }>('/servers/:serverId/invites', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'ManageInvites');
    return serverInvites(db, a.server.id).map(record);
  });

  app.delete<{ Params: { serverId: string; inviteId: string } }>(
    '/servers/:serverId/invites/:inviteId',
    async (request, reply) => {
      const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
      requirePermission(a, 'ManageInvites');
      if (!deleteInvite(db, request.params.inviteId, a.server.id))
        throw notFound('invites.not_found', 'The invite could not be found.');
      return reply.status(204).send();
    },
  );

  app.get<{ Params: { code: string } }>('/invites/:code', async (request) => {
    const { invite, server } = resolveInvite(db, request.params.code);
    return {
      code: invite?.code ?? server.vanity_code,
      serverId: server.id,
      serverName: server.name,
      serverIconUrl: server.icon_url,
      memberCount: memberCount(db, server.id),
      expiresAt: invite?.expires_at ?? null,
      maxUses: invite?.max_uses ?? null,
      useCount: invite?.use_count ?? 0,
    };
  });

  app.post<{ Params: { code: string } }>('/invites/:code/join', async (request) => {
    const userId = request.auth.userId;
    const { invite, server } = resolveInvite(db, request.params.code);
    if (findMember(db, server.id, userId))
      throw conflict('invites.already_member', 'You are already a member of this server.');
    if (invite?.expires_at && Date.parse(invite.expires_at) <= Date.now())
      throw new ApiError(410, 'invites.expired', 'This invite has expired.');
    if (invite?.max_uses && invite.use_count >= invite.max_uses)
      throw new ApiError(410, 'invites.max_uses_exceeded', 'This invite has been used up.');
    joinThroughInvite(db, server.id, userId, invite);
    ctx.hub.send([serverGroup(server.id)], 'ServerMembersChanged', { serverId: server.id });
    broadcastPresence(ctx, userId);
    announceNewServer(ctx, userId, server.id, 'ServerJoined');
    const a = requireServerAccess(db, server.id, userId);
    return serverRecord(db, a.server, a.permissions);
  });
}
