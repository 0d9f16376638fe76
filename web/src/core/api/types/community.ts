import type { Id, Timestamp, VoiceUser } from './common';
import type { PresenceStatus } from './auth';
import type { NotificationLevel } from './messages';

export type ChannelType = 'text' | 'announcement' | 'voice' | 'stage' | 'forum';

export interface Server {
  id: Id;
  name: string;
  iconUrl: string | null;
  backgroundUrl: string | null;
  ownerId: Id;
  vanityCode: string | null;
  createdAt: Timestamp;
  memberCount: number;
  currentUserPermissions: string[];
}

export interface Category {
  id: Id;
  serverId: Id;
  name: string;
  position: number;
}

export interface Channel {
  id: Id;
  serverId: Id;
  name: string;
  type: ChannelType;
  topic: string | null;
  categoryId: Id | null;
  position: number;
  slowmodeSeconds?: number;
  effectivePermissions: string[];
}

export interface Member {
  userId: Id;
  username: string;
  displayName: string;
  nickname: string | null;
  avatarUrl: string | null;
  roleIds: Id[];
  status: PresenceStatus | string;
  customStatusText: string | null;
  customStatusEmoji: string | null;
  isMuted: boolean;
  isTextMuted: boolean;
  timedOutUntil: Timestamp | null;
  mentionsEnabled: boolean;
  isBot: boolean;
  joinedAt: Timestamp;
}

export interface Role {
  id: Id;
  name: string;
  colorHex: string | null;
  permissions: string[];
  position: number;
  isSystemDefault: boolean;
  displaySeparately: boolean;
  mentionable: boolean;
}

export interface ServerCommandOption {
  name: string;
  required: boolean;
}

export interface ServerCommand {
  id: Id;
  name: string;
  description: string;
  botDisplayName: string;
  botAvatarUrl?: string | null;
  options?: ServerCommandOption[];
}

export interface MemberDirectoryPage {
  members: Member[];
  nextCursor: string | null;
}

export interface VoiceStateEntry {
  channelId: Id;
  participants: VoiceUser[];
}

export interface CustomEmoji {
  id: Id;
  name: string;
  imageUrl: string;
  isAnimated: boolean;
  isExternal: boolean;
  sourceServerName: string | null;
  [extra: string]: unknown;
}

export interface Sticker {
  id: Id;
  name: string;
  url: string;
  description: string | null;
}

export interface Sound {
  id: Id;
  name: string;
  url: string;
  durationMs: number | null;
}

export interface Invite {
  id: Id;
  code: string;
  createdAt: Timestamp;
  creatorDisplayName: string;
  expiresAt: Timestamp | null;
  maxUses: number | null;
  useCount: number;
}

export interface InviteLookup {
  serverId: Id;
  serverName: string;
  serverIconUrl: string | null;
  memberCount: number;
  expiresAt: Timestamp | null;
  maxUses: number | null;
  useCount: number;
}

export interface Ban {
  id: Id;
  userId: Id;
  username: string;
  displayName: string;
  reason: string | null;
  isActive: boolean;
  createdAt: Timestamp;
  liftedAt: Timestamp | null;
  actorDisplayName: string | null;
}

export interface ModerationLogEntry {
  id: Id;
  actionType: string;
  actorDisplayName: string | null;
  targetDisplayName: string | null;
  reason: string | null;
  createdAt: Timestamp;
}

export type OverrideTargetType = 'Everyone' | 'Role' | 'Member';

export interface PermissionOverrideInput {
  targetType: OverrideTargetType;
  targetRoleId: Id | null;
  targetUserId: Id | null;
  allowPermissions: string[];
  denyPermissions: string[];
}

export interface PermissionOverride extends PermissionOverrideInput {
  id: Id;
}

export interface RoleUpdate {
  name: string;
  colorHex: string | null;
  permissions: string[];
  displaySeparately: boolean;
  mentionable: boolean;
}

export interface ChannelLayout {
  categories: Array<{ id: Id; position: number }>;
  channels: Array<{ id: Id; categoryId: Id | null; position: number }>;
}

export interface ReactionRoleBinding {
  id: Id;
  channelId: Id;
  messageId: Id;
  /** "unicode:" + emoji, or "custom:" + custom emoji id. */
  emojiKey: string;
  roleId: Id;
}

export interface StageState {
  channelId: Id;
  topic: string | null;
  speakers: VoiceUser[];
  raisedHands: VoiceUser[];
  canModerate: boolean;
  isSpeaker: boolean;
  hasRaisedHand: boolean;
}

export interface ServerEvent {
  id: Id;
  name: string;
  startsAt: Timestamp;
  location: string;
  channelId: Id | null;
  channelName: string | null;
  status: string;
  interestedCount: number;
  isCurrentUserInterested: boolean;
}

export interface OnboardingOption {
  id: Id;
  label: string;
  emoji: string | null;
  description: string | null;
}

export interface OnboardingQuestion {
  id: Id;
  prompt: string;
  isMultiSelect: boolean;
  options: OnboardingOption[];
}

export interface Onboarding {
  serverId: Id;
  isEnabled: boolean;
  hasCompleted: boolean;
  hasAcceptedRules: boolean;
  requireRulesAcceptance: boolean;
  welcomeMessage: string | null;
  questions: OnboardingQuestion[];
}

export interface ServerTemplate {
  code: string;
  name: string;
  description: string | null;
}

export const DIRECTORY_CATEGORIES = ['oyun', 'yazilim', 'sanat', 'egitim', 'muzik', 'topluluk', 'diger'] as const;
export type DirectoryCategory = (typeof DIRECTORY_CATEGORIES)[number];

export interface DirectoryEntry {
  serverId: Id;
  name: string;
  description: string | null;
  iconUrl: string | null;
  memberCount: number;
  tags: string[];
  isMember: boolean;
  joinInviteCode: string | null;
}

export interface DirectoryBrowseResult {
  entries: DirectoryEntry[];
  categories: string[];
}

export type DirectoryListingStatus = 'Pending' | 'Approved' | 'Rejected' | 'Delisted';

export interface DirectoryListing {
  category: DirectoryCategory | string;
  description: string;
  tags: string[];
  status: DirectoryListingStatus;
  reviewNote: string | null;
  canResubmitAt: Timestamp | null;
}

export interface ServerNotificationPreference {
  level: NotificationLevel;
  suppressEveryone: boolean;
  suppressRoleMentions: boolean;
  mutedUntil: Timestamp | null;
}

export interface CategoryNotificationPreference {
  categoryId: Id;
  level: NotificationLevel;
  mutedUntil: Timestamp | null;
}

export interface ServerNotificationPreferences {
  server: ServerNotificationPreference;
  categories: CategoryNotificationPreference[];
}
