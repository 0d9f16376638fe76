import { newId, nowIso } from '../clock.js';
import type { Db } from '../db/database.js';
import { notFound } from '../http/errors.js';
import type { UserRow } from './users.js';

export interface FriendshipRow {
  id: string;
  requester_id: string;
  addressee_id: string;
  status: 'pending' | 'accepted' | 'rejected';
  created_at: string;
  responded_at: string | null;
}

export function friendIds(db: Db, userId: string): string[] {
  return (
    db
      .prepare(
        `SELECT CASE WHEN requester_id = ? THEN addressee_id ELSE requester_id END AS id FROM friendships
     WHERE status = 'accepted' AND (requester_id = ? OR addressee_id = ?)`,
      )
      .all(userId, userId, userId) as { id: string }[]
  ).map((r) => r.id);
}

export function areFriends(db: Db, a: string, b: string): boolean {
  return !!db
    .prepare(
      `SELECT 1 FROM friendships WHERE status = 'accepted'
     AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`,
    )
    .get(a, b, b, a);
}

/** Whether either user blocks the other. */
export function isBlockedEitherWay(db: Db, a: string, b: string): boolean {
  return !!db
    .prepare(`SELECT 1 FROM blocks WHERE (blocker_id = ? AND blocked_id = ?) OR (blocker_id = ? AND blocked_id = ?)`)
    .get(a, b, b, a);
}

/** The friendship row between two users, whatever its direction, newest first. */
export function friendshipBetween(db: Db, a: string, b: string): FriendshipRow | undefined {
  return db
    .prepare(
      `SELECT * FROM friendships WHERE (requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?)
     ORDER BY created_at DESC LIMIT 1`,
    )
    .get(a, b, b, a) as FriendshipRow | undefined;
}

export function findFriendship(db: Db, id: string): FriendshipRow | undefined {
  return db.prepare(`SELECT * FROM friendships WHERE id = ?`).get(id) as FriendshipRow | undefined;
}

/** The user's pending requests, sent and received, newest first. */
export function pendingFriendships(db: Db, userId: string): FriendshipRow[] {
  return db
    .prepare(
      `SELECT * FROM friendships WHERE status = 'pending' AND (requester_id = ? OR addressee_id = ?) ORDER BY created_at DESC`,
    )
    .all(userId, userId) as FriendshipRow[];
}

const PENDING_REQUEST = {
  received: `SELECT * FROM friendships WHERE id = ? AND status = 'pending' AND addressee_id = ?`,
  sent: `SELECT * FROM friendships WHERE id = ? AND status = 'pending' AND requester_id = ?`,
} as const;

/** A pending request the user received or sent. Others' requests answer like missing ones. */
export function requirePendingRequest(
  db: Db,
  friendshipId: string,
  userId: string,
  side: keyof typeof PENDING_REQUEST,
): FriendshipRow {
  const row = db.prepare(PENDING_REQUEST[side]).get(friendshipId, userId) as FriendshipRow | undefined;
  if (!row) throw notFound('friends.request_not_found', 'The friend request could not be found.');
  return row;
}

/** A new pending request; an earlier refused one between the two is dropped. */
export function createFriendRequest(db: Db, requesterId: string, addresseeId: string): FriendshipRow {
  const id = newId();
  db.prepare(
    `DELETE FROM friendships WHERE status = 'rejected' AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`,
  ).run(requesterId, addresseeId, addresseeId, requesterId);
  db.prepare(
    `INSERT INTO friendships (id, requester_id, addressee_id, status, created_at) VALUES (?, ?, ?, 'pending', ?)`,
  ).run(id, requesterId, addresseeId, nowIso());
  return findFriendship(db, id)!;
}

export function answerFriendRequest(db: Db, friendshipId: string, answer: 'accepted' | 'rejected'): void {
  db.prepare(`UPDATE friendships SET status = ?, responded_at = ? WHERE id = ?`).run(answer, nowIso(), friendshipId);
}

export function deleteFriendship(db: Db, friendshipId: string): void {
  db.prepare(`DELETE FROM friendships WHERE id = ?`).run(friendshipId);
}

/** Ends the friendship of two users; false when they were not friends. */
export function endFriendship(db: Db, a: string, b: string): boolean {
  return (
    db
      .prepare(
        `DELETE FROM friendships WHERE status = 'accepted' AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`,
      )
      .run(a, b, b, a).changes > 0
  );
}

/** Whether `blockerId` blocks `blockedId` (one direction only). */
export function isBlocking(db: Db, blockerId: string, blockedId: string): boolean {
  return !!db.prepare(`SELECT 1 FROM blocks WHERE blocker_id = ? AND blocked_id = ?`).get(blockerId, blockedId);
}

/** Blocks a user, which also ends any friendship or request between the two. */
export function blockUser(db: Db, blockerId: string, blockedId: string, at: string): void {
  db.transaction(() => {
    db.prepare(`INSERT OR IGNORE INTO blocks (blocker_id, blocked_id, created_at) VALUES (?, ?, ?)`).run(
      blockerId,
      blockedId,
      at,
    );
    db.prepare(
      `DELETE FROM friendships WHERE (requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?)`,
    ).run(blockerId, blockedId, blockedId, blockerId);
  })();
}

/** Lifts a block; false when there was none. */
export function unblockUser(db: Db, blockerId: string, blockedId: string): boolean {
  return db.prepare(`DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?`).run(blockerId, blockedId).changes > 0;
}

export type BlockedUserRow = UserRow & { blocked_at: string };

/** The users this user blocks, most recent first. */
export function blockedUsers(db: Db, userId: string): BlockedUserRow[] {
  return db
    .prepare(
      `SELECT u.*, b.created_at AS blocked_at FROM blocks b JOIN users u ON u.id = b.blocked_id WHERE b.blocker_id = ? ORDER BY b.created_at DESC`,
    )
    .all(userId) as BlockedUserRow[];
}

/** The users who block this user, most recent first. */
export function blockingUsers(db: Db, userId: string): BlockedUserRow[] {
  return db
    .prepare(
      `SELECT u.*, b.created_at AS blocked_at FROM blocks b JOIN users u ON u.id = b.blocker_id WHERE b.blocked_id = ? ORDER BY b.created_at DESC`,
    )
    .all(userId) as BlockedUserRow[];
}
