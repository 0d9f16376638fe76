import type { FastifyInstance } from 'fastify';
import { randomBytes } from 'node:crypto';
import { newId, nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { requirePermission, requireServerAccess, serverRecord, type ServerRow } from '../domain/servers.js';
import { ApiError, conflict, forbidden, notFound } from '../http/errors.js';
import { asBody, optionalBoolean, optionalInteger } from '../http/validate.js';
import { serverGroup } from '../hub/groups.js';

interface InviteRow {
  id: string;
  server_id: string;
  code: string;
  creator_id: string;
  created_at: string;
  expires_at: string | null;
  max_uses: number | null;
  use_count: number;
}

export const INVITE_CODE_PATTERN = /^[A-Za-z0-9-]{3,32}$/;
const CODE_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789';

export function registerInviteRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  const record = (row: InviteRow) => {
    const creator = db.prepare(`SELECT display_name FROM users WHERE id = ?`).get(row.creator_id) as { display_name: string } | undefined;
    return {
      id: row.id, code: row.code, createdAt: row.created_at, creatorDisplayName: creator?.display_name ?? '',
      expiresAt: row.expires_at, maxUses: row.max_uses, useCount: row.use_count,
    };
  };

  /** An invite by code (or a server's vanity code); malformed codes never reach the database. */
  const lookup = (code: string) => {
    if (!INVITE_CODE_PATTERN.test(code)) throw notFound('invites.not_found', 'The invite could not be found.');
    const invite = db.prepare(`SELECT * FROM invites WHERE code = ?`).get(code) as InviteRow | undefined;
    const server = invite
      ? (db.prepare(`SELECT * FROM servers WHERE id = ?`).get(invite.server_id) as ServerRow | undefined)
      : (db.prepare(`SELECT * FROM servers WHERE vanity_code = ?`).get(code.toLowerCase()) as ServerRow | undefined);
    if (!server) throw notFound('invites.not_found', 'The invite could not be found.');
    return { invite, server };
  };

  app.post<{ Params: { serverId: string } }>('/servers/:serverId/invites', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'CreateInvites');
    const body = asBody(request.body);
    const unlimited = optionalBoolean(body, 'isUnlimited') ?? false;
    const hours = optionalInteger(body, 'expiresInHours', 1, 24 * 30, 'invites.expiry_invalid');
    if (unlimited && !a.has('ManageInvites')) throw forbidden('invites.expiry_invalid', 'You cannot create permanent invites.');
    const maxUses = optionalInteger(body, 'maxUses', 0, 1000, 'invites.max_uses_invalid') || null;
    const expiresAt = unlimited ? null : new Date(Date.now() + (hours ?? 24) * 3_600_000).toISOString();
    const id = newId();
    db.prepare(`INSERT INTO invites (id, server_id, code, creator_id, created_at, expires_at, max_uses) VALUES (?, ?, ?, ?, ?, ?, ?)`)
      .run(id, a.server.id, generateCode(), request.auth.userId, nowIso(), expiresAt, maxUses);
    return record(db.prepare(`SELECT * FROM invites WHERE id = ?`).get(id) as InviteRow);
  });

  app.get<{ Params: { serverId: string } }>('/servers/:serverId/invites', async (request) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'ManageInvites');
    return (db.prepare(`SELECT * FROM invites WHERE server_id = ? ORDER BY created_at DESC`).all(a.server.id) as InviteRow[]).map(record);
  });

  app.delete<{ Params: { serverId: string; inviteId: string } }>('/servers/:serverId/invites/:inviteId', async (request, reply) => {
    const a = requireServerAccess(db, request.params.serverId, request.auth.userId);
    requirePermission(a, 'ManageInvites');
    const changes = db.prepare(`DELETE FROM invites WHERE id = ? AND server_id = ?`).run(request.params.inviteId, a.server.id).changes;
    if (!changes) throw notFound('invites.not_found', 'The invite could not be found.');
    return reply.status(204).send();
  });

  app.get<{ Params: { code: string } }>('/invites/:code', async (request) => {
    const { invite, server } = lookup(request.params.code);
    const { count } = db.prepare(`SELECT COUNT(*) AS count FROM members WHERE server_id = ?`).get(server.id) as { count: number };
    return {
      code: invite?.code ?? server.vanity_code,
      serverId: server.id, serverName: server.name, serverIconUrl: server.icon_url, memberCount: count,
      expiresAt: invite?.expires_at ?? null, maxUses: invite?.max_uses ?? null, useCount: invite?.use_count ?? 0,
    };
  });

  app.post<{ Params: { code: string } }>('/invites/:code/join', async (request) => {
    const userId = request.auth.userId;
    const { invite, server } = lookup(request.params.code);
    if (db.prepare(`SELECT 1 FROM members WHERE server_id = ? AND user_id = ?`).get(server.id, userId)) {
      throw conflict('invites.already_member', 'You are already a member of this server.');
    }
    if (invite?.expires_at && Date.parse(invite.expires_at) <= Date.now()) throw new ApiError(410, 'invites.expired', 'This invite has expired.');
    if (invite?.max_uses && invite.use_count >= invite.max_uses) throw new ApiError(410, 'invites.max_uses_exceeded', 'This invite has been used up.');
    db.transaction(() => {
      db.prepare(`INSERT INTO members (server_id, user_id, joined_at) VALUES (?, ?, ?)`).run(server.id, userId, nowIso());
      if (invite) db.prepare(`UPDATE invites SET use_count = use_count + 1 WHERE id = ?`).run(invite.id);
    })();
    ctx.hub.send([serverGroup(server.id)], 'ServerMembersChanged', { serverId: server.id });
    broadcastPresence(ctx, userId);
    const a = requireServerAccess(db, server.id, userId);
    return serverRecord(db, a.server, a.permissions);
  });
}

function generateCode(): string {
  const bytes = randomBytes(8);
  return [...bytes].map((b) => CODE_ALPHABET[b % CODE_ALPHABET.length]).join('');
}

