import type { Db } from '../db/database.js';
import { parsePermissions } from './permissions.js';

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

/** A server's roles, highest first. */
export function serverRoles(db: Db, serverId: string): RoleRow[] {
  return db.prepare(`SELECT * FROM roles WHERE server_id = ? ORDER BY position DESC, name`).all(serverId) as RoleRow[];
}

/** The stored permission lists of every role a member holds, the everyone role included. */
export function memberRolePermissions(db: Db, serverId: string, userId: string): string[] {
  const rows = db
    .prepare(
      `SELECT r.permissions FROM roles r
     WHERE r.server_id = ? AND (r.is_default = 1 OR r.id IN (SELECT role_id FROM member_roles WHERE server_id = ? AND user_id = ?))`,
    )
    .all(serverId, serverId, userId) as { permissions: string }[];
  return rows.map((r) => r.permissions);
}

/** A role of the server that members may mention, or undefined. */
export function mentionableRole(db: Db, roleId: string, serverId: string): Pick<RoleRow, 'is_default'> | undefined {
  return db
    .prepare(`SELECT is_default FROM roles WHERE id = ? AND server_id = ? AND mentionable = 1`)
    .get(roleId, serverId) as Pick<RoleRow, 'is_default'> | undefined;
}

export function roleHolderIds(db: Db, roleId: string): string[] {
  return (db.prepare(`SELECT user_id FROM member_roles WHERE role_id = ?`).all(roleId) as { user_id: string }[]).map(
    (r) => r.user_id,
  );
}

/** User id → the ids of the roles they hold in the server. */
export function memberRoleIds(db: Db, serverId: string): Map<string, string[]> {
  const rows = db.prepare(`SELECT user_id, role_id FROM member_roles WHERE server_id = ?`).all(serverId) as {
    user_id: string;
    role_id: string;
  }[];
  const rolesByUser = new Map<string, string[]>();
  for (const r of rows) rolesByUser.set(r.user_id, [...(rolesByUser.get(r.user_id) ?? []), r.role_id]);
  return rolesByUser;
}
