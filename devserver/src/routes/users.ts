import type { FastifyInstance } from 'fastify';
import { nowIso } from '../clock.js';
import type { AppContext } from '../domain/context.js';
import { areFriends, directConversationId, friendIds, friendshipBetween } from '../domain/friends.js';
import { PRESENCE_PREFERENCES } from '../domain/presence.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { customStatus, requireUser, selfUser, userSummary } from '../domain/users.js';
import { badRequest, notFound } from '../http/errors.js';
import { asBody, optionalBoolean, optionalString } from '../http/validate.js';
import { userGroup } from '../hub/groups.js';

type UserParams = { Params: { userId: string } };

export function registerUserRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const me = (userId: string) => selfUser(requireUser(db, userId), ctx.hub.isConnected(userId));

  app.get('/users/me', async (request) => me(request.auth.userId));

  app.patch('/users/me', async (request) => {
    const userId = request.auth.userId;
    const body = asBody(request.body);
    const updates: Record<string, unknown> = {};
    const displayName = optionalString(body, 'displayName');
    if (displayName !== undefined) {
      if (!displayName.trim() || displayName.trim().length > 64) throw badRequest('common.request_invalid', 'The display name holds 1 to 64 characters.');
      updates.display_name = displayName.trim();
    }
    const aboutMe = optionalString(body, 'aboutMe');
    if (optionalBoolean(body, 'clearAboutMe')) updates.about_me = null;
    else if (aboutMe !== undefined) {
      if (aboutMe.length > 400) throw badRequest('common.request_invalid', 'The about text holds at most 400 characters.');
      updates.about_me = aboutMe.trim() || null;
    }
    const pronouns = optionalString(body, 'pronouns');
    if (optionalBoolean(body, 'clearPronouns')) updates.pronouns = null;
    else if (pronouns !== undefined) {
      if (pronouns.length > 40) throw badRequest('common.request_invalid', 'Pronouns hold at most 40 characters.');
      updates.pronouns = pronouns.trim() || null;
    }
    const allowDms = optionalBoolean(body, 'allowDirectMessagesFromNonFriends');
    if (allowDms !== undefined) updates.allow_dm_non_friends = allowDms ? 1 : 0;
    const status = optionalString(body, 'status');
    if (status !== undefined) {
      if (!(PRESENCE_PREFERENCES as readonly string[]).includes(status)) throw badRequest('common.request_invalid', 'Unknown status.');
      updates.manual_status = status;
    }
    const columns = Object.keys(updates);
    if (columns.length) {
      db.prepare(`UPDATE users SET ${columns.map((c) => `${c} = ?`).join(', ')} WHERE id = ?`).run(...Object.values(updates), userId);
    }
    if ('manual_status' in updates) broadcastPresence(ctx, userId);
    if ('display_name' in updates) announceProfile(ctx, userId);
    return me(userId);
  });

  app.post('/users/me/avatar/upload-session', async (request) => {
    const body = asBody(request.body);
    if (typeof body.contentType === 'string' && !body.contentType.startsWith('image/')) {
      throw badRequest('messages.attachment_upload_invalid', 'An avatar must be an image.');
    }
    return ctx.storage.createSession({ ownerId: request.auth.userId, purpose: 'avatar', ...pick(body) });
  });

  app.post('/users/me/avatar/complete', async (request) => {
    const userId = request.auth.userId;
    const objectKey = optionalString(asBody(request.body), 'objectKey') ?? '';
    const upload = ctx.storage.find(objectKey);
    if (!upload || upload.owner_id !== userId || upload.purpose !== 'avatar') {
      throw badRequest('messages.attachment_upload_invalid', 'The upload could not be found.');
    }
    db.prepare(`UPDATE users SET avatar_url = ? WHERE id = ?`).run(ctx.storage.publicUrl(objectKey), userId);
    announceProfile(ctx, userId);
    return me(userId);
  });

  app.delete('/users/me/avatar', async (request) => {
    db.prepare(`UPDATE users SET avatar_url = NULL WHERE id = ?`).run(request.auth.userId);
    announceProfile(ctx, request.auth.userId);
    return me(request.auth.userId);
  });

  app.get('/users/me/emojis', async () => []);

  app.get<UserParams>('/users/:userId/profile', async (request) => {
    const viewerId = request.auth.userId;
    const target = requireVisibleUser(ctx, viewerId, request.params.userId);
    const mutualServers = db.prepare(
      `SELECT s.id, s.name, s.icon_url FROM servers s JOIN members a ON a.server_id = s.id AND a.user_id = ?
       JOIN members b ON b.server_id = s.id AND b.user_id = ? ORDER BY s.name`,
    ).all(viewerId, target.id) as { id: string; name: string; icon_url: string | null }[];
    const viewerFriends = new Set(friendIds(db, viewerId));
    const mutualFriends = friendIds(db, target.id).filter((id) => viewerFriends.has(id) && id !== viewerId)
      .map((id) => userSummary(requireUser(db, id), ctx.hub.isConnected(id)));
    return {
      userId: target.id,
      username: target.username,
      displayName: target.display_name,
      avatarUrl: target.avatar_url,
      bannerUrl: target.banner_url,
      aboutMe: target.about_me,
      pronouns: target.pronouns,
      status: userSummary(target, ctx.hub.isConnected(target.id)).status,
      ...customStatus(db, target),
      isBot: false,
      isCurrentUser: target.id === viewerId,
      isFriend: areFriends(db, viewerId, target.id),
      directConversationId: target.id === viewerId ? null : directConversationId(db, viewerId, target.id),
      mutualFriends,
      mutualServers: mutualServers.map((s) => ({ id: s.id, name: s.name, iconUrl: s.icon_url })),
    };
  });

  app.get<UserParams>('/users/:userId/note', async (request) => {
    const target = requireVisibleUser(ctx, request.auth.userId, request.params.userId);
    const row = db.prepare(`SELECT content FROM user_notes WHERE owner_id = ? AND target_id = ?`).get(request.auth.userId, target.id) as { content: string } | undefined;
    return { content: row?.content ?? null };
  });

  app.put<UserParams>('/users/:userId/note', async (request) => {
    const target = requireVisibleUser(ctx, request.auth.userId, request.params.userId);
    const content = (optionalString(asBody(request.body), 'content') ?? '').trim();
    if (content.length > NOTE_MAX) throw badRequest('common.request_invalid', `A note holds at most ${NOTE_MAX} characters.`);
    if (content) {
      db.prepare(
        `INSERT INTO user_notes (owner_id, target_id, content, updated_at) VALUES (?, ?, ?, ?)
         ON CONFLICT (owner_id, target_id) DO UPDATE SET content = excluded.content, updated_at = excluded.updated_at`,
      ).run(request.auth.userId, target.id, content, nowIso());
    } else {
      db.prepare(`DELETE FROM user_notes WHERE owner_id = ? AND target_id = ?`).run(request.auth.userId, target.id);
    }
    return { content };
  });
}

/** The client lets a private note run to 512 characters. */
const NOTE_MAX = 512;

const pick = (body: Record<string, unknown>) => ({ fileName: body.fileName, contentType: body.contentType, size: body.size });

/**
 * Another user's details are visible to those who share something with them: a server, a
 * conversation, a friendship or a request. Anyone else gets the same answer as for no user.
 */
export function requireVisibleUser(ctx: AppContext, viewerId: string, targetId: string) {
  const target = requireUser(ctx.db, targetId);
  if (target.id === viewerId) return target;
  const related = ctx.db.prepare(
    `SELECT 1 WHERE EXISTS (SELECT 1 FROM members a JOIN members b ON a.server_id = b.server_id WHERE a.user_id = ? AND b.user_id = ?)
       OR EXISTS (SELECT 1 FROM conversation_members a JOIN conversation_members b ON a.conversation_id = b.conversation_id WHERE a.user_id = ? AND b.user_id = ?)`,
  ).get(viewerId, target.id, viewerId, target.id);
  if (!related && !friendshipBetween(ctx.db, viewerId, target.id)) throw notFound('users.not_found', 'The user could not be found.');
  return target;
}

/** UserProfileUpdated to the user's other devices, co-members, friends and conversation partners. */
function announceProfile(ctx: AppContext, userId: string): void {
  const user = requireUser(ctx.db, userId);
  const audience = ctx.db.prepare(
    `SELECT m2.user_id AS id FROM members m1 JOIN members m2 ON m2.server_id = m1.server_id WHERE m1.user_id = ?
     UNION SELECT c2.user_id FROM conversation_members c1 JOIN conversation_members c2 ON c2.conversation_id = c1.conversation_id WHERE c1.user_id = ?`,
  ).all(userId, userId) as { id: string }[];
  const ids = new Set([userId, ...audience.map((r) => r.id), ...friendIds(ctx.db, userId)]);
  ctx.hub.send([...ids].map(userGroup), 'UserProfileUpdated', {
    userId, displayName: user.display_name, avatarUrl: user.avatar_url, username: user.username,
  });
}
