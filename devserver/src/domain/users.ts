import type { Db } from '../db/database.js';
import { notFound } from '../http/errors.js';
import { expireCustomStatus, publicStatus, type PresenceRow } from './presence.js';

export interface UserRow extends PresenceRow {
  id: string;
  username: string;
  email: string;
  display_name: string;
  password_hash: string;
  avatar_url: string | null;
  banner_url: string | null;
  about_me: string | null;
  pronouns: string | null;
  allow_dm_non_friends: number;
  is_platform_admin: number;
  created_at: string;
}

export type IsConnected = (userId: string) => boolean;

export function findUser(db: Db, id: string): UserRow | undefined {
  return db.prepare(`SELECT * FROM users WHERE id = ?`).get(id) as UserRow | undefined;
}

export function requireUser(db: Db, id: string, code = 'users.not_found'): UserRow {
  const user = findUser(db, id);
  if (!user) throw notFound(code, 'The user could not be found.');
  return user;
}

/** The signed-in user's own record. */
export function selfUser(row: UserRow, connected: boolean) {
  return {
    id: row.id,
    username: row.username,
    displayName: row.display_name,
    email: row.email,
    avatarUrl: row.avatar_url,
    bannerUrl: row.banner_url,
    aboutMe: row.about_me,
    pronouns: row.pronouns,
    status: publicStatus(row, connected),
    isPlatformAdmin: row.is_platform_admin === 1,
    allowDirectMessagesFromNonFriends: row.allow_dm_non_friends === 1,
  };
}

/** The short form other users see in lists. */
export function userSummary(row: UserRow, connected: boolean) {
  return {
    userId: row.id,
    username: row.username,
    displayName: row.display_name,
    avatarUrl: row.avatar_url,
    status: publicStatus(row, connected),
  };
}

export function customStatus(db: Db, row: UserRow) {
  const fresh = expireCustomStatus(db, row.id, row);
  return { customStatusText: fresh.custom_status_text, customStatusEmoji: fresh.custom_status_emoji };
}
