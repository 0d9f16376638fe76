import { ownUserId, useAuthStore } from '../../session/authStore';
import { useChannelMessageStore } from '../../messages/channelMessageStore';
import { useCommunityStore } from '../../community/communityStore';
import { useConversationStore } from '../../conversations/conversationStore';
import { reloadConversationSummary, reloadFriendsOverview } from '../reloads';
import { useFriendsStore } from '../../friends/friendsStore';
import { usePresenceStore } from '../../presence/presenceStore';
import { fields, text, type EventTable } from './types';

const nullableText = (value: unknown): string | null => (typeof value === 'string' ? value : null);

interface ProfileChange {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
  username?: string;
}

/** A user's new name or picture, pushed into every place that shows them. */
export function propagateProfile({ userId, displayName, avatarUrl, username }: ProfileChange): void {
  const withUsername = username !== undefined ? { username } : {};
  if (userId === ownUserId()) useAuthStore.getState().updateUser({ displayName, avatarUrl, ...withUsername });
  useCommunityStore.getState().updateMemberProfile(userId, { displayName, avatarUrl, ...withUsername });
  const authorFields = {
    authorDisplayName: displayName,
    authorAvatarUrl: avatarUrl,
    ...(username !== undefined ? { authorUsername: username } : {}),
  };
  useChannelMessageStore.getState().updateAuthorProfile(userId, authorFields);
  useFriendsStore.getState().updateUserProfile(userId, { displayName, avatarUrl, ...withUsername });
  useConversationStore.getState().updateUserProfile(userId, authorFields);
}

/** Presence, custom status, profiles and the friends list. */
export const socialEvents: EventTable = {
  PresenceChanged(payload) {
    const p = fields(payload);
    const userId = text(p.userId);
    const status = text(p.status);
    if (userId && status) useCommunityStore.getState().updateMemberStatus(userId, status);
  },
  FriendPresenceChanged(payload) {
    const p = fields(payload);
    const userId = text(p.userId);
    const status = text(p.status);
    if (!userId || !status) return;
    useFriendsStore.getState().updateFriendStatus(userId, status);
    useCommunityStore.getState().updateMemberStatus(userId, status);
  },
  PresenceStateChanged(payload) {
    const p = fields(payload);
    const userId = text(p.userId);
    const status = text(p.status);
    if (!userId || !status) return;
    const custom = { text: nullableText(p.customStatusText), emoji: nullableText(p.customStatusEmoji) };
    useCommunityStore.getState().updateMemberStatus(userId, status, custom);
    useFriendsStore.getState().updateFriendStatus(userId, status);
    if (userId === ownUserId()) usePresenceStore.getState().setCustomStatus(custom.text, custom.emoji);
  },
  UserProfileUpdated(payload) {
    const p = fields(payload);
    const userId = text(p.userId);
    if (!userId) return;
    propagateProfile({
      userId,
      displayName: String(p.displayName ?? ''),
      avatarUrl: nullableText(p.avatarUrl),
      ...(typeof p.username === 'string' ? { username: p.username } : {}),
    });
  },
  FriendshipUpdated(payload) {
    const directConversationId = text(fields(payload).directConversationId);
    const reloads = [reloadFriendsOverview()];
    if (directConversationId) reloads.push(reloadConversationSummary(directConversationId));
    return Promise.all(reloads).then(() => undefined);
  },
  FriendshipRemoved(payload) {
    const userId = text(fields(payload).userId);
    if (userId) useFriendsStore.getState().removeFriend(userId);
    return reloadFriendsOverview();
  },
  UserBlockUpdated() {
    return reloadFriendsOverview();
  },
};
