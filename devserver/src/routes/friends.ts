import type { FastifyInstance } from 'fastify';
import { nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { directConversationId } from '../domain/conversations.js';
import {
  answerFriendRequest,
  blockedUsers,
  blockingUsers,
  blockUser,
  createFriendRequest,
  deleteFriendship,
  endFriendship,
  findFriendship,
  friendIds,
  friendshipBetween,
  isBlockedEitherWay,
  isBlocking,
  pendingFriendships,
  requirePendingRequest,
  unblockUser,
  type BlockedUserRow,
  type FriendshipRow,
} from '../domain/friends.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { canSeeUser, findUser, requireUser, searchUsers, userSummary, type UserRow } from '../domain/users.js';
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
    const pending = pendingFriendships(db, userId);
    const request_ = (f: FriendshipRow, otherId: string) => ({
      friendshipId: f.id,
      createdAt: f.created_at,
      user: summary(requireUser(db, otherId)),
    });
    const blockList = (rows: BlockedUserRow[]) =>
      rows.map((u) => ({
        userId: u.id,
        username: u.username,
        displayName: u.display_name,
        avatarUrl: u.avatar_url,
        blockedAt: u.blocked_at,
      }));
    return {
      friends: friends.sort((a, b) => a.displayName.localeCompare(b.displayName)),
      incomingRequests: pending.filter((f) => f.addressee_id === userId).map((f) => request_(f, f.requester_id)),
      outgoingRequests: pending.filter((f) => f.requester_id === userId).map((f) => request_(f, f.addressee_id)),
      blockedUsers: blockList(blockedUsers(db, userId)),
      blockedByUsers: blockList(blockingUsers(db, userId)),
    };
  });

  app.get('/friends/search', async (request) => {
    const userId = request.auth.userId;
    const q = String((request.query as Record<string, unknown>).q ?? '')
      .trim()
      .toLowerCase()
      .replace(/^@/, '');
    if (q.length < 2) return [];
    return searchUsers(db, userId, q).map((row) => {
      const friendship = friendshipBetween(db, userId, row.id);
      const blocked = isBlocking(db, userId, row.id);
      const state = blocked
        ? 'blocked'
        : friendship?.status === 'accepted'
          ? 'friends'
          : friendship?.status === 'pending'
            ? friendship.requester_id === userId
              ? 'outgoing'
              : 'incoming'
            : friendship?.status === 'rejected'
              ? 'rejected'
              : 'none';
      // A stranger's presence stays hidden, as it does behind their profile.
      const shown = summary(row);
      return {
        ...shown,
        status: canSeeUser(db, userId, row.id) ? shown.status : 'offline',
        relationshipState: state,
        friendshipId: friendship?.status === 'pending' ? friendship.id : null,
        isFriend: state === 'friends',
      };
    });
  });

  app.post('/friends/requests', async (request) => {
    const userId = request.auth.userId;
    const targetId = requiredString(asBody(request.body), 'targetUserId');
    const target = findUser(db, targetId);
    if (!target || isBlocking(db, targetId, userId))
      throw notFound('friends.user_not_found', 'The user could not be found.');
    if (targetId === userId) throw badRequest('friends.self_request', 'You cannot add yourself.');
    if (isBlockedEitherWay(db, userId, targetId)) throw forbidden('friends.blocked', 'Unblock this user first.');
    const existing = friendshipBetween(db, userId, targetId);
    if (existing?.status === 'accepted') throw conflict('friends.already_friends', 'You are already friends.');
    if (existing?.status === 'pending' && existing.requester_id === userId) return friendshipRecord(existing);
    if (existing?.status === 'pending') return accept(existing, userId); // they asked first: this is a yes
    const created = createFriendRequest(db, userId, targetId);
    const requester = requireUser(db, userId);
    ctx.notifications.create({
      userId: targetId,
      type: 'friend_request_received',
      actorId: userId,
      friendshipId: created.id,
      title: 'New friend request',
      body: `${requester.display_name} sent you a friend request.`,
    });
    notify([userId, targetId]);
    return friendshipRecord(created);
  });

  function accept(row: FriendshipRow, userId: string) {
    answerFriendRequest(db, row.id, 'accepted');
    const accepter = requireUser(db, userId);
    ctx.notifications.create({
      userId: row.requester_id,
      type: 'friend_request_accepted',
      actorId: userId,
      friendshipId: row.id,
      title: 'Friend request accepted',
      body: `${accepter.display_name} accepted your friend request.`,
    });
    const conversationId = directConversationId(db, row.requester_id, row.addressee_id);
    notify([row.requester_id, row.addressee_id], conversationId ? { directConversationId: conversationId } : {});
    // New friends see each other's presence from now on.
    broadcastPresence(ctx, row.requester_id);
    broadcastPresence(ctx, row.addressee_id);
    return friendshipRecord(findFriendship(db, row.id)!);
  }

  app.post<FriendshipParams>('/friends/requests/:friendshipId/accept', async (request) =>
    accept(
      requirePendingRequest(db, request.params.friendshipId, request.auth.userId, 'received'),
      request.auth.userId,
    ),
  );

  app.post<FriendshipParams>('/friends/requests/:friendshipId/reject', async (request, reply) => {
    const row = requirePendingRequest(db, request.params.friendshipId, request.auth.userId, 'received');
    answerFriendRequest(db, row.id, 'rejected');
    notify([row.requester_id, row.addressee_id]);
    return reply.status(204).send();
  });

  app.delete<FriendshipParams>('/friends/requests/:friendshipId', async (request, reply) => {
    const row = requirePendingRequest(db, request.params.friendshipId, request.auth.userId, 'sent');
    deleteFriendship(db, row.id);
    notify([row.requester_id, row.addressee_id]);
    return reply.status(204).send();
  });

  app.delete<UserParams>('/friends/:userId', async (request, reply) => {
    const userId = request.auth.userId;
    const otherId = request.params.userId;
    if (!endFriendship(db, userId, otherId))
      throw notFound('friends.not_friends', 'You are not friends with this user.');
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
    blockUser(db, userId, targetId, now);
    ctx.hub.send([userGroup(userId), userGroup(targetId)], 'UserBlockUpdated', {});
    return { userId: targetId, blockedAt: now };
  });

  app.delete<UserParams>('/friends/blocks/:userId', async (request, reply) => {
    if (!unblockUser(db, request.auth.userId, request.params.userId))
      throw notFound('friends.block_not_found', 'This user is not blocked.');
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
