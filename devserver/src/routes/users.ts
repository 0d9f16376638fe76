import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { directConversationId } from '../domain/conversations.js';
import { areFriends, friendIds } from '../domain/friends.js';
import { mutualServers } from '../domain/members.js';
import { PRESENCE_PREFERENCES } from '../domain/presence.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { noteAbout, saveNote } from '../domain/userNotes.js';
import {
  customStatus,
  requireUser,
  requireVisibleUser,
  selfUser,
  setAvatarUrl,
  sharingUserIds,
  updateProfile,
  userSummary,
  type ProfileChanges,
} from '../domain/users.js';
import { badRequest } from '../http/errors.js';
import { asBody, optionalBoolean, optionalString, requireSafeName } from '../http/validate.js';
import { userGroup } from '../hub/groups.js';

type UserParams = { Params: { userId: string } };

export const ABOUT_ME_MAX = 1000;

export function registerUserRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const me = (userId: string) => selfUser(requireUser(db, userId), ctx.hub.isConnected(userId));

  app.get('/users/me', async (request) => me(request.auth.userId));

  app.patch('/users/me', async (request) => {
    const userId = request.auth.userId;
    const body = asBody(request.body);
    const updates: ProfileChanges = {};
    const displayName = optionalString(body, 'displayName');
    if (displayName !== undefined) {
      if (!displayName.trim() || displayName.trim().length > 64)
        throw badRequest('common.request_invalid', 'The display name holds 1 to 64 characters.');
      updates.display_name = requireSafeName(displayName.trim());
    }
    const aboutMe = optionalString(body, 'aboutMe');
    if (optionalBoolean(body, 'clearAboutMe')) updates.about_me = null;
    else if (aboutMe !== undefined) {
      if (aboutMe.length > ABOUT_ME_MAX)
        throw badRequest('common.request_invalid', `The about text holds at most ${ABOUT_ME_MAX} characters.`);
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
      if (!(PRESENCE_PREFERENCES as readonly string[]).includes(status))
        throw badRequest('common.request_invalid', 'Unknown status.');
      updates.manual_status = status;
    }
    updateProfile(db, userId, updates);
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
    setAvatarUrl(db, userId, ctx.storage.publicUrl(objectKey));
    announceProfile(ctx, userId);
    return me(userId);
  });

  app.delete('/users/me/avatar', async (request) => {
    setAvatarUrl(db, request.auth.userId, null);
    announceProfile(ctx, request.auth.userId);
    return me(request.auth.userId);
  });

  app.get('/users/me/emojis', async () => []);

  app.get<UserParams>('/users/:userId/profile', async (request) => {
    const viewerId = request.auth.userId;
    const target = requireVisibleUser(db, viewerId, request.params.userId);
    const viewerFriends = new Set(friendIds(db, viewerId));
    const mutualFriends = friendIds(db, target.id)
      .filter((id) => viewerFriends.has(id) && id !== viewerId)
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
      mutualServers: mutualServers(db, viewerId, target.id).map((s) => ({
        id: s.id,
        name: s.name,
        iconUrl: s.icon_url,
      })),
    };
  });

  app.get<UserParams>('/users/:userId/note', async (request) => {
    const target = requireVisibleUser(db, request.auth.userId, request.params.userId);
    return { content: noteAbout(db, request.auth.userId, target.id) };
  });

  app.put<UserParams>('/users/:userId/note', async (request) => {
    const target = requireVisibleUser(db, request.auth.userId, request.params.userId);
    const content = (optionalString(asBody(request.body), 'content') ?? '').trim();
    if (content.length > NOTE_MAX)
      throw badRequest('common.request_invalid', `A note holds at most ${NOTE_MAX} characters.`);
    saveNote(db, request.auth.userId, target.id, content);
    return { content };
  });
}

/** The client lets a private note run to 512 characters. */
const NOTE_MAX = 512;

const pick = (body: Record<string, unknown>) => ({
  fileName: body.fileName,
  contentType: body.contentType,
  size: body.size,
});

/** UserProfileUpdated to the user's other devices, co-members, friends and conversation partners. */
function announceProfile(ctx: AppContext, userId: string): void {
  const user = requireUser(ctx.db, userId);
  const ids = new Set([userId, ...sharingUserIds(ctx.db, userId), ...friendIds(ctx.db, userId)]);
  ctx.hub.send([...ids].map(userGroup), 'UserProfileUpdated', {
    userId,
    displayName: user.display_name,
    avatarUrl: user.avatar_url,
    username: user.username,
  });
}
