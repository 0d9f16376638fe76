import type { Id, Timestamp } from './common';
import type { PresencePreference, PresenceStatus } from './auth';

export interface UpdateMeRequest {
  displayName?: string;
  aboutMe?: string;
  clearAboutMe?: boolean;
  pronouns?: string;
  clearPronouns?: boolean;
  allowDirectMessagesFromNonFriends?: boolean;
  status?: string;
}

export interface ProfileSummary {
  userId: Id;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: PresenceStatus | string;
  customStatusText: string | null;
  customStatusEmoji: string | null;
  isBot: boolean;
  isCurrentUser: boolean;
  isFriend: boolean;
  directConversationId: Id | null;
  mutualFriends: unknown[];
  mutualServers: unknown[];
}

export interface PresenceRecord {
  manualStatus: PresencePreference | null;
  customStatusText: string | null;
  customStatusEmoji: string | null;
  customStatusExpiresAt: Timestamp | null;
  autoIdleMinutes: number;
}

export interface CustomStatusRequest {
  text: string | null;
  emoji: string | null;
  expiresAt: Timestamp | null;
}

export interface FriendUser {
  userId: Id;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: PresenceStatus | string;
}

export interface Friend extends FriendUser {
  directConversationId: Id | null;
}

export interface FriendRequest {
  friendshipId: Id;
  createdAt: Timestamp;
  user: FriendUser;
}

export interface BlockedUser {
  userId: Id;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  blockedAt: Timestamp;
}

export interface FriendsOverview {
  friends: Friend[];
  incomingRequests: FriendRequest[];
  outgoingRequests: FriendRequest[];
  blockedUsers: BlockedUser[];
  blockedByUsers: BlockedUser[];
}

export type RelationshipState = 'none' | 'incoming' | 'outgoing' | 'friends' | 'blocked' | 'rejected';

export interface FriendSearchResult extends FriendUser {
  relationshipState: RelationshipState;
  friendshipId: Id | null;
  isFriend: boolean;
}
