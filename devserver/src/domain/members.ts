import { nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { publicStatus } from './presence.js';
import { memberRoleIds } from './roles.js';
import { customStatus, type IsConnected, type UserRow } from './users.js';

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

export function findMember(db: Db, serverId: string, userId: string): MemberRow | undefined {
  return db.prepare(`SELECT * FROM members WHERE server_id = ? AND user_id = ?`).get(serverId, userId) as
    MemberRow | undefined;
}

export function addMember(db: Db, serverId: string, userId: string, joinedAt = nowIso()): void {
  db.prepare(`INSERT INTO members (server_id, user_id, joined_at) VALUES (?, ?, ?)`).run(serverId, userId, joinedAt);
}

/** Takes a user out of a server, with their read positions in its channels. */
export function removeMembership(db: Db, serverId: string, userId: string): void {
  db.prepare(`DELETE FROM members WHERE server_id = ? AND user_id = ?`).run(serverId, userId);
  db.prepare(
    `DELETE FROM channel_read_states WHERE user_id = ? AND channel_id IN (SELECT id FROM channels WHERE server_id = ?)`,
  ).run(userId, serverId);
}

export function memberIds(db: Db, serverId: string): string[] {
  return (db.prepare(`SELECT user_id FROM members WHERE server_id = ?`).all(serverId) as { user_id: string }[]).map(
    (r) => r.user_id,
  );
}

export function memberCount(db: Db, serverId: string): number {
  return (db.prepare(`SELECT COUNT(*) AS count FROM members WHERE server_id = ?`).get(serverId) as { count: number })
    .count;
}

/** The servers a user belongs to, in the order they joined them. */
export function memberServerIds(db: Db, userId: string): string[] {
  return (
    db.prepare(`SELECT server_id FROM members WHERE user_id = ? ORDER BY joined_at`).all(userId) as {
      server_id: string;
    }[]
  ).map((r) => r.server_id);
}

/** The servers two users both belong to, by name. */
export function mutualServers(db: Db, userId: string, otherId: string) {
  return db
    .prepare(
      `SELECT s.id, s.name, s.icon_url FROM servers s JOIN members a ON a.server_id = s.id AND a.user_id = ?
     JOIN members b ON b.server_id = s.id AND b.user_id = ? ORDER BY s.name`,
    )
    .all(userId, otherId) as { id: string; name: string; icon_url: string | null }[];
}

/** Whether a member of the server wants to be notified of mentions there. */
export function wantsMentions(db: Db, serverId: string, userId: string): boolean {
  return !!db
    .prepare(`SELECT 1 FROM members WHERE server_id = ? AND user_id = ? AND mentions_enabled = 1`)
    .get(serverId, userId);
}

export function setMentionsEnabled(db: Db, serverId: string, userId: string, enabled: boolean): void {
  db.prepare(`UPDATE members SET mentions_enabled = ? WHERE server_id = ? AND user_id = ?`).run(
    enabled ? 1 : 0,
    serverId,
    userId,
  );
}

/** The name a member goes by in one server; null shows their display name. */
export function setNickname(db: Db, serverId: string, userId: string, nickname: string | null): void {
  db.prepare(`UPDATE members SET nickname = ? WHERE server_id = ? AND user_id = ?`).run(nickname, serverId, userId);
}

/** Every member of a server as the `Member` record, in join order. */
export function memberRecords(
  db: Db,
  serverId: string,
  isConnected: IsConnected,
  page?: { afterJoinKey?: string; limit: number },
) {
  const rows = db
    .prepare(
      `SELECT m.*, u.* FROM members m JOIN users u ON u.id = m.user_id WHERE m.server_id = ?
     ${page?.afterJoinKey ? `AND (m.joined_at || '|' || m.user_id) > ?` : ''}
     ORDER BY m.joined_at, m.user_id ${page ? 'LIMIT ?' : ''}`,
    )
    .all(
      ...[serverId, ...(page?.afterJoinKey ? [page.afterJoinKey] : []), ...(page ? [page.limit] : [])],
    ) as (MemberRow & UserRow)[];
  const rolesByUser = memberRoleIds(db, serverId);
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
  return (
    db
      .prepare(
        `SELECT DISTINCT m2.user_id FROM members m1 JOIN members m2 ON m2.server_id = m1.server_id WHERE m1.user_id = ?`,
      )
      .all(userId) as { user_id: string }[]
  ).map((r) => r.user_id);
}
