import type { Id, Timestamp } from './common';
import type { PresenceStatus } from './auth';

export interface CustomEmojiRef {
  id: Id;
  name: string;
  imageUrl: string;
}

export interface Reaction {
  /** The unicode emoji, or the custom emoji's id. */
  key: string;
  kind: 'unicode' | 'custom';
  unicodeEmoji: string | null;
  customEmoji: CustomEmojiRef | null;
  count: number;
  reactedByCurrentUser: boolean;
}

export interface Attachment {
  id: Id;
  url: string;
  fileName: string;
  contentType: string;
  isImage: boolean;
}

export interface LinkPreview {
  url: string | null;
  title: string | null;
  description: string | null;
  siteName: string | null;
  imageUrl: string | null;
}

export interface ReplyPreview {
  id: Id;
  authorId: Id;
  authorDisplayName: string;
  authorAvatarUrl: string | null;
  content: string;
  isDeleted: boolean;
  attachments: Attachment[];
}

export interface PollOption {
  id: Id;
  label: string;
  voteCount: number;
  votedByCurrentUser: boolean;
}

export interface Poll {
  question: string;
  options: PollOption[];
  multipleChoice: boolean;
  isClosed: boolean;
  closesAt: Timestamp | null;
  totalVoters: number;
}

export interface StickerRef {
  id: Id;
  name: string;
  url: string;
  description: string | null;
}

/** Fields a message's author carries; profile changes are pushed into these. */
export interface AuthorFields {
  authorUsername: string;
  authorDisplayName: string;
  authorAvatarUrl: string | null;
}

/** A server-channel message. */
export interface Message extends AuthorFields {
  id: Id;
  channelId: Id;
  authorId: Id;
  botDisplayName?: string | null;
  botAvatarUrl?: string | null;
  content: string;
  createdAt: Timestamp;
  editedAt: Timestamp | null;
  isDeleted: boolean;
  pinnedAt: Timestamp | null;
  attachments: Attachment[];
  replyTo: ReplyPreview | null;
  forwardedFrom: { authorDisplayName: string; channelName: string } | null;
  sticker: StickerRef | null;
  poll: Poll | null;
  linkPreview: LinkPreview | null;
  reactions: Reaction[];
}

export interface ConversationMessage extends AuthorFields {
  id: Id;
  conversationId: Id;
  authorId: Id;
  content: string;
  createdAt: Timestamp;
  editedAt: Timestamp | null;
  isDeleted: boolean;
  replyTo: ReplyPreview | null;
  linkPreview: LinkPreview | null;
  reactions: Reaction[];
}

export interface ConversationMember {
  userId: Id;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: PresenceStatus | string;
  isOwner: boolean;
}

export interface ConversationSummary {
  id: Id;
  type: 'direct' | 'group';
  name: string | null;
  members: ConversationMember[];
  lastMessage: ConversationMessage | null;
  lastMessageAt: Timestamp | null;
  updatedAt: Timestamp;
}

export interface ReadStateSnapshot {
  channelId: Id;
  unreadCount: number;
  firstUnreadAt: Timestamp | null;
  firstUnreadMessageId: Id | null;
  lastReadAt: Timestamp | null;
  lastReadMessageId: Id | null;
}

/** One page of history, oldest first. */
export interface MessagePage<M> {
  messages: M[];
  /** Older messages exist. */
  hasMore: boolean;
  /** Cursor for the next older page. */
  oldestId: Id | null;
}

/** Messages after a cursor, oldest first. */
export interface NewerMessagePage<M> {
  messages: M[];
  hasNewer: boolean;
}

/** Messages around a target, oldest first. */
export interface MessageContext<M> {
  messages: M[];
  hasOlder: boolean;
  /** Newer messages exist after the window (absent when the service does not say). */
  hasNewer?: boolean;
  messageId: Id;
}

export type JumpSource = 'notification' | 'search' | 'reply';

export interface JumpTarget {
  /** Absent for jumps inside the open channel. */
  serverId?: Id;
  channelId: Id;
  messageId: Id;
  source: JumpSource;
}

export interface ReactionUser {
  userId: Id;
  displayName: string;
  username: string;
  avatarUrl: string | null;
  isCurrentUser: boolean;
}

export interface ReactionDetails {
  reactions: Array<Reaction & { users: ReactionUser[] }>;
}

/** Reaction calls answer with the new list, or with nothing. */
export interface ReactionAnswer {
  reactions?: Reaction[];
}

export interface PollDraft {
  question: string;
  options: string[];
  multipleChoice: boolean;
  durationHours: number | null;
}

export interface SendMessageRequest {
  content: string;
  replyToMessageId: Id | null;
  attachments: Array<{ objectKey: string; fileName: string }>;
  linkPreview?: LinkPreview;
  suppressLinkPreview?: boolean;
  stickerId?: Id;
  poll?: PollDraft;
}

export interface SendConversationMessageRequest {
  content: string;
  linkPreview?: LinkPreview;
  suppressLinkPreview?: boolean;
}

export interface EditMessageRequest {
  content: string;
  suppressLinkPreview?: boolean;
}

export type NotificationLevel = 'Default' | 'AllMessages' | 'MentionsOnly' | 'Nothing';

export interface Thread {
  id: Id;
  parentChannelId: Id;
  name: string;
  isArchived: boolean;
  isLocked: boolean;
  messageCount: number;
  lastActivityAt: Timestamp | null;
  [extra: string]: unknown;
}

export interface ForumTag {
  id: Id;
  name: string;
  emoji: string | null;
}

export interface ForumPost {
  thread: Thread;
  excerpt: string;
  authorDisplayName: string;
  createdAt: Timestamp;
  tags: ForumTag[];
}

export interface ForumListing {
  posts: ForumPost[];
  availableTags: ForumTag[];
  guidelines: string | null;
  requireTagOnPost: boolean;
}

/** One entry of a channel search, normalised. */
export interface ChannelSearchHit {
  message: Message;
  excerpt: string;
}

export interface ChannelSearchPage {
  hits: ChannelSearchHit[];
  /** Cursor of the next page, or null when there is none. */
  nextCursor: Id | null;
}

export type SearchScope = 'all' | 'server' | 'channel' | 'dm';

export interface SearchResult {
  kind: 'conversation' | string;
  serverId: Id | null;
  channelId: Id | null;
  messageId: Id | null;
  conversationId: Id | null;
  conversationName: string | null;
  authorDisplayName: string | null;
  createdAt: Timestamp | null;
  excerpt: string | null;
}

export interface GifConfig {
  baseUrl: string;
  apiKey: string;
  customerId: string;
}
