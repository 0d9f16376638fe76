import type { Db } from '../db/database.js';
import { forbidden, notFound } from '../http/errors.js';
import { effectivePermissions, parsePermissions, type Permission } from './permissions.js';
import { customStatus, type IsConnected, type UserRow } from './users.js';
import { publicStatus } from './presence.js';

export interface ServerRow {
  id: string;
  name: string;
  icon_url: string | null;
  background_url: string | null;
  owner_id: string;
  vanity_code: string | null;
  created_at: string;
}

export interface ChannelRow {
  id: string;
  server_id: string;
  category_id: string | null;
  name: string;
  type: 'text' | 'announcement' | 'voice' | 'stage' | 'forum';
  topic: string | null;
  position: number;
  slowmode_seconds: number;
}

export interface CategoryRow {
  id: string;
  server_id: string;
  name: string;
  position: number;
}

export interface RoleRow {
  id: string;
  server_id: string;
  name: string;
  color_hex: string | null;
  permissions: string;
  position: number;
  is_default: number;
  display_separately: number;
  mentionable: number;
}

export interface MemberRow {
  server_id: string;
  user_id: string;
  nickname: string | null;
  joined_at: string;
  is_muted: number;
  is_text_muted: number;
  timed_out_until: string | null;
  mentions_enabled: number;
}

export const isTextLike = (type: string) => type === 'text' || type === 'announcement';

/** A member's access to one server: resolved once per request. */
export interface ServerAccess {
  server: ServerRow;
  member: MemberRow;
  permissions: Permission[];
  has(permission: Permission): boolean;
}

/**
 * Loads a server for a caller who must be a member. A server the caller does not belong to
 * answers exactly like a missing one, so ids cannot be probed.
 */
export function requireServerAccess(db: Db, serverId: string, userId: string): ServerAccess {
  const server = db.prepare(`SELECT * FROM servers WHERE id = ?`).get(serverId) as ServerRow | undefined;
  const member = server && (db.prepare(`SELECT * FROM members WHERE server_id = ? AND user_id = ?`).get(serverId, userId) as MemberRow | undefined);
  if (!server || !member) throw notFound('moderation.server_not_found', 'The server could not be found.');
  const roles = db.prepare(
    `SELECT r.permissions FROM roles r
     WHERE r.server_id = ? AND (r.is_default = 1 OR r.id IN (SELECT role_id FROM member_roles WHERE server_id = ? AND user_id = ?))`,
  ).all(serverId, serverId, userId) as { permissions: string }[];
  const permissions = effectivePermissions(roles.flatMap((r) => parsePermissions(r.permissions)), server.owner_id === userId);
  return { server, member, permissions, has: (p) => permissions.includes(p) };
}

export function requirePermission(access: ServerAccess, permission: Permission): void {
  if (!access.has(permission)) throw forbidden('messages.operation_forbidden', 'You do not have permission to do that.');
}

export interface ChannelAccess extends ServerAccess {
  channel: ChannelRow;
}

/** Loads a channel for a member of its server who may see it. */
export function requireChannelAccess(db: Db, channelId: string, userId: string, code = 'messages.channel_not_found'): ChannelAccess {
  const channel = db.prepare(`SELECT * FROM channels WHERE id = ?`).get(channelId) as ChannelRow | undefined;
  const missing = () => notFound(code, 'The channel could not be found.');
  if (!channel) throw missing();
  let access: ServerAccess;
  try {
    access = requireServerAccess(db, channel.server_id, userId);
  } catch {
    throw missing();
  }
  if (!access.has('ViewChannel')) throw missing();
  return { ...access, channel };
}

export function serverRecord(db: Db, server: ServerRow, permissions: Permission[]) {
  const { count } = db.prepare(`SELECT COUNT(*) AS count FROM members WHERE server_id = ?`).get(server.id) as { count: number };
  return {
    id: server.id,
    name: server.name,
    iconUrl: server.icon_url,
    backgroundUrl: server.background_url,
    ownerId: server.owner_id,
    vanityCode: server.vanity_code,
    createdAt: server.created_at,
    memberCount: count,
    currentUserPermissions: permissions,
  };
}

export const categoryRecord = (row: CategoryRow) => ({
  id: row.id, serverId: row.server_id, name: row.name, position: row.position,
});

export const channelRecord = (row: ChannelRow, permissions: Permission[]) => ({
  id: row.id,
  serverId: row.server_id,
  name: row.name,
  type: row.type,
  topic: row.topic,
  categoryId: row.category_id,
  position: row.position,
  slowmodeSeconds: row.slowmode_seconds,
  effectivePermissions: permissions,
});

export const roleRecord = (row: RoleRow) => ({
  id: row.id,
  name: row.name,
  colorHex: row.color_hex,
  permissions: parsePermissions(row.permissions),
  position: row.position,
  isSystemDefault: row.is_default === 1,
  displaySeparately: row.display_separately === 1,
  mentionable: row.mentionable === 1,
});

export function listChannels(db: Db, serverId: string): ChannelRow[] {
  return db.prepare(`SELECT * FROM channels WHERE server_id = ? ORDER BY position, name`).all(serverId) as ChannelRow[];
}

export function listCategories(db: Db, serverId: string): CategoryRow[] {
  return db.prepare(`SELECT * FROM categories WHERE server_id = ? ORDER BY position, name`).all(serverId) as CategoryRow[];
}

export function memberIds(db: Db, serverId: string): string[] {
  return (db.prepare(`SELECT user_id FROM members WHERE server_id = ?`).all(serverId) as { user_id: string }[]).map((r) => r.user_id);
}

/** Every member of a server as the `Member` record, in join order. */
export function memberRecords(db: Db, serverId: string, isConnected: IsConnected, page?: { afterJoinKey?: string; limit: number }) {
  const rows = db.prepare(
    `SELECT m.*, u.* FROM members m JOIN users u ON u.id = m.user_id WHERE m.server_id = ?
     ${page?.afterJoinKey ? `AND (m.joined_at || '|' || m.user_id) > ?` : ''}
     ORDER BY m.joined_at, m.user_id ${page ? 'LIMIT ?' : ''}`,
  ).all(...[serverId, ...(page?.afterJoinKey ? [page.afterJoinKey] : []), ...(page ? [page.limit] : [])]) as (MemberRow & UserRow)[];
  const roleRows = db.prepare(`SELECT user_id, role_id FROM member_roles WHERE server_id = ?`).all(serverId) as { user_id: string; role_id: string }[];
  const rolesByUser = new Map<string, string[]>();
  for (const r of roleRows) rolesByUser.set(r.user_id, [...(rolesByUser.get(r.user_id) ?? []), r.role_id]);
  return rows.map((row) => ({
    record: {
      userId: row.user_id,
      username: row.username,
      displayName: row.display_name,
      nickname: row.nickname,
      avatarUrl: row.avatar_url,
      roleIds: rolesByUser.get(row.user_id) ?? [],
      status: publicStatus(row, isConnected(row.user_id)),
      ...customStatus(db, row),
      isMuted: row.is_muted === 1,
      isTextMuted: row.is_text_muted === 1,
      timedOutUntil: row.timed_out_until,
      mentionsEnabled: row.mentions_enabled === 1,
      isBot: false,
      joinedAt: row.joined_at,
    },
    joinKey: `${row.joined_at}|${row.user_id}`,
  }));
}

/** Users who share at least one server with the given user (the user included). */
export function coMemberIds(db: Db, userId: string): string[] {
  return (db.prepare(
    `SELECT DISTINCT m2.user_id FROM members m1 JOIN members m2 ON m2.server_id = m1.server_id WHERE m1.user_id = ?`,
  ).all(userId) as { user_id: string }[]).map((r) => r.user_id);
}
