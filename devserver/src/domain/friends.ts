import type { Db } from '../db/database.js';

export interface FriendshipRow {
  id: string;
  requester_id: string;
  addressee_id: string;
  status: 'pending' | 'accepted' | 'rejected';
  created_at: string;
  responded_at: string | null;
}

export function friendIds(db: Db, userId: string): string[] {
  return (db.prepare(
    `SELECT CASE WHEN requester_id = ? THEN addressee_id ELSE requester_id END AS id FROM friendships
     WHERE status = 'accepted' AND (requester_id = ? OR addressee_id = ?)`,
  ).all(userId, userId, userId) as { id: string }[]).map((r) => r.id);
}

export function areFriends(db: Db, a: string, b: string): boolean {
  return !!db.prepare(
    `SELECT 1 FROM friendships WHERE status = 'accepted'
     AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`,
  ).get(a, b, b, a);
}

/** Whether either user blocks the other. */
export function isBlockedEitherWay(db: Db, a: string, b: string): boolean {
  return !!db.prepare(
    `SELECT 1 FROM blocks WHERE (blocker_id = ? AND blocked_id = ?) OR (blocker_id = ? AND blocked_id = ?)`,
  ).get(a, b, b, a);
}

/** The friendship row between two users, whatever its direction, newest first. */
export function friendshipBetween(db: Db, a: string, b: string): FriendshipRow | undefined {
  return db.prepare(
    `SELECT * FROM friendships WHERE (requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?)
     ORDER BY created_at DESC LIMIT 1`,
  ).get(a, b, b, a) as FriendshipRow | undefined;
}

export function directConversationId(db: Db, a: string, b: string): string | null {
  const row = db.prepare(`SELECT id FROM conversations WHERE direct_key = ?`).get(directKey(a, b)) as { id: string } | undefined;
  return row?.id ?? null;
}

export const directKey = (a: string, b: string) => [a, b].sort().join(':');
