import type { Channel, ConversationMessage, ConversationSummary, Member, Message, Reaction } from '../../api/types';

// Small records for store tests; only the fields a test names differ from these defaults.

export function message(id: string, extra: Partial<Message> = {}): Message {
  return {
    id,
    channelId: 'c1',
    authorId: 'u1',
    authorUsername: 'ada',
    authorDisplayName: 'Ada',
    authorAvatarUrl: null,
    content: `message ${id}`,
    // Numeric ids are seconds after a fixed start, so history order and time order agree.
    createdAt: new Date(Date.UTC(2024, 0, 1) + (Number(id) || 0) * 1000).toISOString(),
    editedAt: null,
    isDeleted: false,
    pinnedAt: null,
    attachments: [],
    replyTo: null,
    forwardedFrom: null,
    sticker: null,
    poll: null,
    linkPreview: null,
    reactions: [],
    ...extra,
  };
}

export function conversationMessage(id: string, extra: Partial<ConversationMessage> = {}): ConversationMessage {
  return {
    id,
    conversationId: 'd1',
    authorId: 'u1',
    authorUsername: 'ada',
    authorDisplayName: 'Ada',
    authorAvatarUrl: null,
    content: `message ${id}`,
    createdAt: '2024-01-01T00:00:00Z',
    editedAt: null,
    isDeleted: false,
    replyTo: null,
    linkPreview: null,
    reactions: [],
    ...extra,
  };
}

export function summary(id: string, extra: Partial<ConversationSummary> = {}): ConversationSummary {
  return {
    id,
    type: 'direct',
    name: null,
    members: [],
    lastMessage: null,
    lastMessageAt: null,
    updatedAt: '2024-01-01T00:00:00Z',
    ...extra,
  };
}

export function channel(id: string, type: Channel['type'], serverId = 's1'): Channel {
  return { id, serverId, name: id, type, topic: null, categoryId: null, position: 0, effectivePermissions: [] };
}

export function member(userId: string, extra: Partial<Member> = {}): Member {
  return {
    userId,
    username: userId,
    displayName: userId.toUpperCase(),
    nickname: null,
    avatarUrl: null,
    roleIds: [],
    status: 'online',
    customStatusText: null,
    customStatusEmoji: null,
    isMuted: false,
    isTextMuted: false,
    timedOutUntil: null,
    mentionsEnabled: true,
    isBot: false,
    joinedAt: '2024-01-01T00:00:00Z',
    ...extra,
  };
}

export function unicode(emoji: string, count: number, mine: boolean): Reaction {
  return { key: emoji, kind: 'unicode', unicodeEmoji: emoji, customEmoji: null, count, reactedByCurrentUser: mine };
}

export function custom(id: string, count: number, mine: boolean): Reaction {
  return { key: id, kind: 'custom', unicodeEmoji: null, customEmoji: { id, name: id, imageUrl: `/e/${id}` }, count, reactedByCurrentUser: mine };
}

/** A promise with its resolve/reject at hand, to hold a call open. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
