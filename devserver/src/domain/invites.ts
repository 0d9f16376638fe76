import { randomBytes } from 'node:crypto';
import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { notFound } from '../http/errors.js';
import { addMember } from './members.js';
import { findServer, findServerByVanityCode, type ServerRow } from './servers.js';

export interface InviteRow {
  id: string;
  server_id: string;
  code: string;
  creator_id: string;
  created_at: string;
  expires_at: string | null;
  max_uses: number | null;
  use_count: number;
}

// Generated codes and vanity codes (which may hold "_").
export const INVITE_CODE_PATTERN = /^[A-Za-z0-9_-]{3,32}$/;
const CODE_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789';

/** An invite by code (or a server's vanity code); malformed codes never reach the database. */
export function resolveInvite(db: Db, code: string): { invite: InviteRow | undefined; server: ServerRow } {
  if (!INVITE_CODE_PATTERN.test(code)) throw notFound('invites.not_found', 'The invite could not be found.');
  const invite = findInviteByCode(db, code);
  const server = invite ? findServer(db, invite.server_id) : findServerByVanityCode(db, code.toLowerCase());
  if (!server) throw notFound('invites.not_found', 'The invite could not be found.');
  return { invite, server };
}

export function findInviteByCode(db: Db, code: string): InviteRow | undefined {
  return db.prepare(`SELECT * FROM invites WHERE code = ?`).get(code) as InviteRow | undefined;
}

export function createInvite(
  db: Db,
  serverId: string,
  creatorId: string,
  limits: { expiresAt: string | null; maxUses: number | null },
): InviteRow {
  const id = newId();
  db.prepare(
    `INSERT INTO invites (id, server_id, code, creator_id, created_at, expires_at, max_uses) VALUES (?, ?, ?, ?, ?, ?, ?)`,
  ).run(id, serverId, generateCode(), creatorId, nowIso(), limits.expiresAt, limits.maxUses);
  return db.prepare(`SELECT * FROM invites WHERE id = ?`).get(id) as InviteRow;
}

/** A server's invites, newest first. */
export function serverInvites(db: Db, serverId: string): InviteRow[] {
  return db.prepare(`SELECT * FROM invites WHERE server_id = ? ORDER BY created_at DESC`).all(serverId) as InviteRow[];
}

/** Deletes an invite of the server; false when there was none. */
export function deleteInvite(db: Db, inviteId: string, serverId: string): boolean {
  return db.prepare(`DELETE FROM invites WHERE id = ? AND server_id = ?`).run(inviteId, serverId).changes > 0;
}

/** Makes the user a member and counts the use of the invite (none for a vanity code). */
export function joinThroughInvite(db: Db, serverId: string, userId: string, invite: InviteRow | undefined): void {
  db.transaction(() => {
    addMember(db, serverId, userId);
    if (invite) db.prepare(`UPDATE invites SET use_count = use_count + 1 WHERE id = ?`).run(invite.id);
  })();
}

function generateCode(): string {
  const bytes = randomBytes(8);
  return [...bytes].map((b) => CODE_ALPHABET[b % CODE_ALPHABET.length]).join('');
}
