import type { FastifyInstance } from 'fastify';
import { newId, nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { escapeLike } from '../db/database.js';
import { directConversationId, friendIds, friendshipBetween, isBlockedEitherWay, type FriendshipRow } from '../domain/friends.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { requireUser, userSummary, type UserRow } from '../domain/users.js';
import { badRequest, conflict, forbidden, notFound } from '../http/errors.js';
import { asBody, requiredString } from '../http/validate.js';
import { userGroup } from '../hub/groups.js';

type FriendshipParams = { Params: { friendshipId: string } };
type UserParams = { Params: { userId: string } };

export function registerFriendRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const summary = (row: UserRow) => userSummary(row, ctx.hub.isConnected(row.id));
  const notify = (userIds: string[], payload: Record<string, unknown> = {}) =>
    ctx.hub.send(userIds.map(userGroup), 'FriendshipUpdated', payload);

  app.get('/friends', async (request) => {
    const userId = request.auth.userId;
    const friends = friendIds(db, userId).map((id) => {
      const { userId: friendId, ...rest } = summary(requireUser(db, id));
      return { userId: friendId, ...rest, directConversationId: directConversationId(db, userId, id) };
    });
    const pending = db.prepare(`SELECT * FROM friendships WHERE status = 'pending' AND (requester_id = ? OR addressee_id = ?) ORDER BY created_at DESC`)
      .all(userId, userId) as FriendshipRow[];
    const request_ = (f: FriendshipRow, otherId: string) => ({ friendshipId: f.id, createdAt: f.created_at, user: summary(requireUser(db, otherId)) });
    const blockList = (sql: string) => (db.prepare(sql).all(userId) as (UserRow & { blocked_at: string })[])
      .map((u) => ({ userId: u.id, username: u.username, displayName: u.display_name, avatarUrl: u.avatar_url, blockedAt: u.blocked_at }));
    return {
      friends: friends.sort((a, b) => a.displayName.localeCompare(b.displayName)),
      incomingRequests: pending.filter((f) => f.addressee_id === userId).map((f) => request_(f, f.requester_id)),
      outgoingRequests: pending.filter((f) => f.requester_id === userId).map((f) => request_(f, f.addressee_id)),
      blockedUsers: blockList(`SELECT u.*, b.created_at AS blocked_at FROM blocks b JOIN users u ON u.id = b.blocked_id WHERE b.blocker_id = ? ORDER BY b.created_at DESC`),
      blockedByUsers: blockList(`SELECT u.*, b.created_at AS blocked_at FROM blocks b JOIN users u ON u.id = b.blocker_id WHERE b.blocked_id = ? ORDER BY b.created_at DESC`),
    };
  });

  app.get('/friends/search', async (request) => {
    const userId = request.auth.userId;
    const q = String((request.query as Record<string, unknown>).q ?? '').trim().toLowerCase().replace(/^@/, '');
    if (q.length < 2) return [];
    const pattern = `%${escapeLike(q.slice(0, 64))}%`;
    const rows = db.prepare(
      `SELECT * FROM users WHERE id <> ? AND (username LIKE ? ESCAPE '\\' OR lower(display_name) LIKE ? ESCAPE '\\')
       AND id NOT IN (SELECT blocker_id FROM blocks WHERE blocked_id = ?)
       ORDER BY (username = ?) DESC, username LIMIT 20`,
    ).all(userId, pattern, pattern, userId, q) as UserRow[];
    return rows.map((row) => {
      const friendship = friendshipBetween(db, userId, row.id);
      const blocked = !!db.prepare(`SELECT 1 FROM blocks WHERE blocker_id = ? AND blocked_id = ?`).get(userId, row.id);
      const state = blocked ? 'blocked'
        : friendship?.status === 'accepted' ? 'friends'
        : friendship?.status === 'pending' ? (friendship.requester_id === userId ? 'outgoing' : 'incoming')
        : friendship?.status === 'rejected' ? 'rejected' : 'none';
      return {
        ...summary(row),
        relationshipState: state,
        friendshipId: friendship?.status === 'pending' ? friendship.id : null,
        isFriend: state === 'friends',
      };
    });
  });

  app.post('/friends/requests', async (request) => {
    const userId = request.auth.userId;
    const targetId = requiredString(asBody(request.body), 'targetUserId');
    const target = db.prepare(`SELECT * FROM users WHERE id = ?`).get(targetId) as UserRow | undefined;
    if (!target || isBlockedByTarget(targetId, userId)) throw notFound('friends.user_not_found', 'The user could not be found.');
    if (targetId === userId) throw badRequest('friends.self_request', 'You cannot add yourself.');
    if (isBlockedEitherWay(db, userId, targetId)) throw forbidden('friends.blocked', 'Unblock this user first.');
    const existing = friendshipBetween(db, userId, targetId);
    if (existing?.status === 'accepted') throw conflict('friends.already_friends', 'You are already friends.');
    if (existing?.status === 'pending' && existing.requester_id === userId) return friendshipRecord(existing);
    if (existing?.status === 'pending') return accept(existing, userId); // they asked first: this is a yes
    const id = newId();
    db.prepare(`DELETE FROM friendships WHERE status = 'rejected' AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`)
      .run(userId, targetId, targetId, userId);
    db.prepare(`INSERT INTO friendships (id, requester_id, addressee_id, status, created_at) VALUES (?, ?, ?, 'pending', ?)`)
      .run(id, userId, targetId, nowIso());
    const requester = requireUser(db, userId);
    ctx.notifications.create({
      userId: targetId, type: 'friend_request_received', actorId: userId, friendshipId: id,
      title: 'New friend request', body: `${requester.display_name} sent you a friend request.`,
    });
    notify([userId, targetId]);
    return friendshipRecord(db.prepare(`SELECT * FROM friendships WHERE id = ?`).get(id) as FriendshipRow);
  });

  const isBlockedByTarget = (targetId: string, userId: string) =>
    !!db.prepare(`SELECT 1 FROM blocks WHERE blocker_id = ? AND blocked_id = ?`).get(targetId, userId);

  /** A pending request the caller received. Others' requests answer like missing ones. */
  const incoming = (friendshipId: string, userId: string) => {
    const row = db.prepare(`SELECT * FROM friendships WHERE id = ? AND status = 'pending' AND addressee_id = ?`).get(friendshipId, userId) as FriendshipRow | undefined;
    if (!row) throw notFound('friends.request_not_found', 'The friend request could not be found.');
    return row;
  };

  function accept(row: FriendshipRow, userId: string) {
    db.prepare(`UPDATE friendships SET status = 'accepted', responded_at = ? WHERE id = ?`).run(nowIso(), row.id);
    const accepter = requireUser(db, userId);
    ctx.notifications.create({
      userId: row.requester_id, type: 'friend_request_accepted', actorId: userId, friendshipId: row.id,
      title: 'Friend request accepted', body: `${accepter.display_name} accepted your friend request.`,
    });
    const conversationId = directConversationId(db, row.requester_id, row.addressee_id);
    notify([row.requester_id, row.addressee_id], conversationId ? { directConversationId: conversationId } : {});
    // New friends see each other's presence from now on.
    broadcastPresence(ctx, row.requester_id);
    broadcastPresence(ctx, row.addressee_id);
    return friendshipRecord(db.prepare(`SELECT * FROM friendships WHERE id = ?`).get(row.id) as FriendshipRow);
  }

  app.post<FriendshipParams>('/friends/requests/:friendshipId/accept', async (request) =>
    accept(incoming(request.params.friendshipId, request.auth.userId), request.auth.userId));

  app.post<FriendshipParams>('/friends/requests/:friendshipId/reject', async (request, reply) => {
    const row = incoming(request.params.friendshipId, request.auth.userId);
    db.prepare(`UPDATE friendships SET status = 'rejected', responded_at = ? WHERE id = ?`).run(nowIso(), row.id);
    notify([row.requester_id, row.addressee_id]);
    return reply.status(204).send();
  });

  app.delete<FriendshipParams>('/friends/requests/:friendshipId', async (request, reply) => {
    const row = db.prepare(`SELECT * FROM friendships WHERE id = ? AND status = 'pending' AND requester_id = ?`)
      .get(request.params.friendshipId, request.auth.userId) as FriendshipRow | undefined;
    if (!row) throw notFound('friends.request_not_found', 'The friend request could not be found.');
    db.prepare(`DELETE FROM friendships WHERE id = ?`).run(row.id);
    notify([row.requester_id, row.addressee_id]);
    return reply.status(204).send();
  });

  app.delete<UserParams>('/friends/:userId', async (request, reply) => {
    const userId = request.auth.userId;
    const otherId = request.params.userId;
    const changes = db.prepare(
      `DELETE FROM friendships WHERE status = 'accepted' AND ((requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?))`,
    ).run(userId, otherId, otherId, userId).changes;
    if (!changes) throw notFound('friends.not_friends', 'You are not friends with this user.');
    ctx.hub.send([userGroup(userId)], 'FriendshipRemoved', { userId: otherId });
    ctx.hub.send([userGroup(otherId)], 'FriendshipRemoved', { userId });
    return reply.status(204).send();
  });

  app.post('/friends/blocks', async (request) => {
    const userId = request.auth.userId;
    const targetId = requiredString(asBody(request.body), 'targetUserId');
    if (targetId === userId) throw badRequest('friends.self_block', 'You cannot block yourself.');
    requireUser(db, targetId, 'friends.user_not_found');
    const now = nowIso();
    db.transaction(() => {
      db.prepare(`INSERT OR IGNORE INTO blocks (blocker_id, blocked_id, created_at) VALUES (?, ?, ?)`).run(userId, targetId, now);
      db.prepare(`DELETE FROM friendships WHERE (requester_id = ? AND addressee_id = ?) OR (requester_id = ? AND addressee_id = ?)`)
        .run(userId, targetId, targetId, userId);
    })();
    ctx.hub.send([userGroup(userId), userGroup(targetId)], 'UserBlockUpdated', {});
    return { userId: targetId, blockedAt: now };
  });

  app.delete<UserParams>('/friends/blocks/:userId', async (request, reply) => {
    const changes = db.prepare(`DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?`).run(request.auth.userId, request.params.userId).changes;
    if (!changes) throw notFound('friends.block_not_found', 'This user is not blocked.');
    ctx.hub.send([userGroup(request.auth.userId), userGroup(request.params.userId)], 'UserBlockUpdated', {});
    return reply.status(204).send();
  });
}

const friendshipRecord = (row: FriendshipRow) => ({
  id: row.id,
  requesterId: row.requester_id,
  addresseeId: row.addressee_id,
  status: row.status,
  createdAt: row.created_at,
  respondedAt: row.responded_at,
});
