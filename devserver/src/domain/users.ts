import { newId, nowIso } from '../clock.js';
import { escapeLike, type Db } from '../db/database.js';
import { conflict, notFound } from '../http/errors.js';
import { friendshipBetween } from './friends.js';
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

/** The account signed in with a username (any case) or an email address. */
export function findUserByLogin(db: Db, identifier: string): UserRow | undefined {
  return db.prepare(`SELECT * FROM users WHERE username = ? OR email = ?`).get(identifier.toLowerCase(), identifier) as
    UserRow | undefined;
}

/** The id of the user with this username or this id. */
export function findUserIdByNameOrId(db: Db, username: string | null, id: string | null): string | undefined {
  const row = db.prepare(`SELECT id FROM users WHERE username = ? OR id = ?`).get(username, id) as
    { id: string } | undefined;
  return row?.id;
}

export function countUsers(db: Db): number {
  return (db.prepare(`SELECT COUNT(*) AS n FROM users`).get() as { n: number }).n;
}

const usernameTaken = () => conflict('auth.username_taken', 'That username is taken.');
const emailTaken = () => conflict('auth.email_taken', 'That email address is already registered.');

/** Refuses a username or email address that an account already has. */
export function requireFreeAccountNames(db: Db, username: string, email: string): void {
  if (db.prepare(`SELECT 1 FROM users WHERE username = ?`).get(username)) throw usernameTaken();
  if (db.prepare(`SELECT 1 FROM users WHERE email = ?`).get(email)) throw emailTaken();
}

export interface NewAccount {
  username: string;
  email: string;
  displayName: string;
  passwordHash: string;
}

/** Stores a new account together with the agreements it accepted. */
export function createAccount(
  db: Db,
  account: NewAccount,
  agreements: readonly { slug: string; version: string }[],
): UserRow {
  const id = newId();
  const now = nowIso();
  try {
    db.transaction(() => {
      db.prepare(
        `INSERT INTO users (id, username, email, display_name, password_hash, created_at) VALUES (?, ?, ?, ?, ?, ?)`,
      ).run(id, account.username, account.email, account.displayName, account.passwordHash, now);
      const accept = db.prepare(
        `INSERT INTO legal_acceptances (user_id, slug, version, accepted_at) VALUES (?, ?, ?, ?)`,
      );
      for (const doc of agreements) accept.run(id, doc.slug, doc.version, now);
    })();
  } catch (error) {
    // Two registrations racing for the same name: the unique index decides.
    if (String(error).includes('users.username')) throw usernameTaken();
    if (String(error).includes('users.email')) throw emailTaken();
    throw error;
  }
  return findUser(db, id)!;
}

/** Users whose username or display name contains the text, best match first; those who block the viewer are left out. */
export function searchUsers(db: Db, viewerId: string, text: string): UserRow[] {
  const pattern = `%${escapeLike(text.slice(0, 64))}%`;
  return db
    .prepare(
      `SELECT * FROM users WHERE id <> ? AND (username LIKE ? ESCAPE '\\' OR lower(display_name) LIKE ? ESCAPE '\\')
     AND id NOT IN (SELECT blocker_id FROM blocks WHERE blocked_id = ?)
     ORDER BY (username = ?) DESC, username LIMIT 20`,
    )
    .all(viewerId, pattern, pattern, viewerId, text) as UserRow[];
}

/** The profile fields a user edits about themselves. */
export type ProfileChanges = Partial<
  Pick<UserRow, 'display_name' | 'about_me' | 'pronouns' | 'allow_dm_non_friends' | 'manual_status'>
>;

export function updateProfile(db: Db, userId: string, changes: ProfileChanges): void {
  const columns = Object.keys(changes);
  if (!columns.length) return;
  db.prepare(`UPDATE users SET ${columns.map((c) => `${c} = ?`).join(', ')} WHERE id = ?`).run(
    ...Object.values(changes),
    userId,
  );
}

export function setAvatarUrl(db: Db, userId: string, url: string | null): void {
  db.prepare(`UPDATE users SET avatar_url = ? WHERE id = ?`).run(url, userId);
}

/**
 * Another user's details are visible to those who share something with them: a server, a
 * conversation, a friendship or a request. Anyone else gets the same answer as for no user.
 */
export function requireVisibleUser(db: Db, viewerId: string, targetId: string): UserRow {
  const target = requireUser(db, targetId);
  if (!canSeeUser(db, viewerId, target.id)) throw notFound('users.not_found', 'The user could not be found.');
  return target;
}

/** Whether the viewer may see the user's profile and presence: themselves, or sharing a server, a conversation or a friendship. */
export function canSeeUser(db: Db, viewerId: string, targetId: string): boolean {
  if (targetId === viewerId) return true;
  const related = db
    .prepare(
      `SELECT 1 WHERE EXISTS (SELECT 1 FROM members a JOIN members b ON a.server_id = b.server_id WHERE a.user_id = ? AND b.user_id = ?)
       OR EXISTS (SELECT 1 FROM conversation_members a JOIN conversation_members b ON a.conversation_id = b.conversation_id WHERE a.user_id = ? AND b.user_id = ?)`,
    )
    .get(viewerId, targetId, viewerId, targetId);
  return !!related || !!friendshipBetween(db, viewerId, targetId);
}

/** Everyone who shares a server or a conversation with the user (the user included). */
export function sharingUserIds(db: Db, userId: string): string[] {
  return (
    db
      .prepare(
        `SELECT m2.user_id AS id FROM members m1 JOIN members m2 ON m2.server_id = m1.server_id WHERE m1.user_id = ?
     UNION SELECT c2.user_id FROM conversation_members c1 JOIN conversation_members c2 ON c2.conversation_id = c1.conversation_id WHERE c1.user_id = ?`,
      )
      .all(userId, userId) as { id: string }[]
  ).map((r) => r.id);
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
