import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { forbidden, notFound } from '../http/errors.js';
import { findChannel, type ChannelRow } from './channels.js';
import { addMember, findMember, memberCount, type MemberRow } from './members.js';
import {
  effectivePermissions,
  EVERYONE_PERMISSIONS,
  MODERATOR_PERMISSIONS,
  parsePermissions,
  type Permission,
} from './permissions.js';
import { memberRolePermissions } from './roles.js';

export interface ServerRow {
  id: string;
  name: string;
  icon_url: string | null;
  background_url: string | null;
  owner_id: string;
  vanity_code: string | null;
  created_at: string;
}

/** A member's access to one server: resolved once per request. */
export interface ServerAccess {
  server: ServerRow;
  member: MemberRow;
  permissions: Permission[];
  has(permission: Permission): boolean;
}

export function findServer(db: Db, serverId: string): ServerRow | undefined {
  return db.prepare(`SELECT * FROM servers WHERE id = ?`).get(serverId) as ServerRow | undefined;
}

export function findServerByVanityCode(db: Db, code: string): ServerRow | undefined {
  return db.prepare(`SELECT * FROM servers WHERE vanity_code = ?`).get(code) as ServerRow | undefined;
}

/**
 * Loads a server for a caller who must be a member. A server the caller does not belong to
 * answers exactly like a missing one, so ids cannot be probed.
 */
export function requireServerAccess(db: Db, serverId: string, userId: string): ServerAccess {
  const server = findServer(db, serverId);
  const member = server && findMember(db, serverId, userId);
  if (!server || !member) throw notFound('moderation.server_not_found', 'The server could not be found.');
  const raw = memberRolePermissions(db, serverId, userId).flatMap((json) => parsePermissions(json));
  const permissions = effectivePermissions(raw, server.owner_id === userId);
  return { server, member, permissions, has: (p) => permissions.includes(p) };
}

export function requirePermission(access: ServerAccess, permission: Permission): void {
  if (!access.has(permission))
    throw forbidden('messages.operation_forbidden', 'You do not have permission to do that.');
}

export interface ChannelAccess extends ServerAccess {
  channel: ChannelRow;
}

/** Loads a channel for a member of its server who may see it. */
export function requireChannelAccess(
  db: Db,
  channelId: string,
  userId: string,
  code = 'messages.channel_not_found',
): ChannelAccess {
  const channel = findChannel(db, channelId);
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
  return {
    id: server.id,
    name: server.name,
    iconUrl: server.icon_url,
    backgroundUrl: server.background_url,
    ownerId: server.owner_id,
    vanityCode: server.vanity_code,
    createdAt: server.created_at,
    memberCount: memberCount(db, server.id),
    currentUserPermissions: permissions,
  };
}

/** The categories a new server starts with, each with its channels in order. */
export interface ServerLayout {
  categories: { name: string; channels: { name: string; type: 'text' | 'voice' | 'announcement'; topic?: string }[] }[];
}

export const DEFAULT_LAYOUT: ServerLayout = {
  categories: [
    { name: 'Text Channels', channels: [{ name: 'general', type: 'text' }] },
    { name: 'Voice Channels', channels: [{ name: 'General', type: 'voice' }] },
  ],
};

/** Creates a server with its default roles and the layout's channels; returns its id. */
export function createServer(db: Db, ownerId: string, name: string, layout: ServerLayout = DEFAULT_LAYOUT): string {
  const serverId = newId();
  const now = nowIso();
  db.transaction(() => {
    db.prepare(`INSERT INTO servers (id, name, owner_id, created_at) VALUES (?, ?, ?, ?)`).run(
      serverId,
      name,
      ownerId,
      now,
    );
    db.prepare(
      `INSERT INTO roles (id, server_id, name, permissions, position, is_default) VALUES (?, ?, '@everyone', ?, 0, 1)`,
    ).run(newId(), serverId, JSON.stringify(EVERYONE_PERMISSIONS));
    db.prepare(
      `INSERT INTO roles (id, server_id, name, color_hex, permissions, position, display_separately, mentionable) VALUES (?, ?, 'Moderator', '#3498DB', ?, 1, 1, 1)`,
    ).run(newId(), serverId, JSON.stringify(MODERATOR_PERMISSIONS));
    addMember(db, serverId, ownerId, now);
    const insertCategory = db.prepare(`INSERT INTO categories (id, server_id, name, position) VALUES (?, ?, ?, ?)`);
    const insertChannel = db.prepare(
      `INSERT INTO channels (id, server_id, category_id, name, type, topic, position) VALUES (?, ?, ?, ?, ?, ?, ?)`,
    );
    layout.categories.forEach((category, categoryPosition) => {
      const categoryId = newId();
      insertCategory.run(categoryId, serverId, category.name, categoryPosition);
      category.channels.forEach((channel, position) =>
        insertChannel.run(newId(), serverId, categoryId, channel.name, channel.type, channel.topic ?? null, position),
      );
    });
  })();
  return serverId;
}

export function renameServer(db: Db, serverId: string, name: string): void {
  db.prepare(`UPDATE servers SET name = ? WHERE id = ?`).run(name, serverId);
}

export function setVanityCode(db: Db, serverId: string, code: string | null): void {
  db.prepare(`UPDATE servers SET vanity_code = ? WHERE id = ?`).run(code, serverId);
}

/** The server's avatar (`icon`) or banner (`background`) image address; null removes it. */
export function setServerImage(db: Db, serverId: string, kind: 'icon' | 'background', url: string | null): void {
  const column = kind === 'icon' ? 'icon_url' : 'background_url';
  db.prepare(`UPDATE servers SET ${column} = ? WHERE id = ?`).run(url, serverId);
}

/** Deletes a server with everything in it. */
export function deleteServer(db: Db, serverId: string): void {
  db.prepare(`DELETE FROM servers WHERE id = ?`).run(serverId);
}
