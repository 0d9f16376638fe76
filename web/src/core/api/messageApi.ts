import { channelSearchPageFrom, listFrom, messageFrom, reactionsFrom, type SearchExcerptTexts } from './answerShapes';
import { reactionCallsFor, emojiSelector } from './reactionCalls';
import { compact, http, ignore, path, withQuery } from './request';
import type {
  EditMessageRequest,
  EmojiRef,
  Message,
  MessageContext,
  MessagePage,
  NewerMessagePage,
  NotificationLevel,
  ReadStateSnapshot,
  SendMessageRequest,
  UploadSession,
  UploadSessionRequest,
} from './types';

const messagePath = (channelId: string, messageId: string) => path`/channels/${channelId}/messages/${messageId}`;

/** "Forever" is sent as a date far enough away: now plus 100 years of 365 days. */
export function mutedUntilForever(now: Date = new Date()): string {
  return new Date(now.getTime() + 100 * 365 * 24 * 60 * 60 * 1000).toISOString();
}

export interface ChannelSearchQuery {
  q: string;
  authorId?: string;
  beforeMessageId?: string;
  limit?: number;
}

export const messageApi = {
  getMessages: (channelId: string, before?: string | null, limit = 50) =>
    http.get<MessagePage<Message>>(withQuery(path`/channels/${channelId}/messages`, { before, limit })),
  /** Paging towards the present after a jump into older history. */
  getNewerMessages: (channelId: string, after: string, limit = 50) =>
    http.get<NewerMessagePage<Message>>(withQuery(path`/channels/${channelId}/messages`, { after, limit })),
  getMessageContext: (channelId: string, messageId: string, before = 25, after = 25) =>
    http.get<MessageContext<Message>>(withQuery(`${messagePath(channelId, messageId)}/context`, { before, after })),
  send: (channelId: string, body: SendMessageRequest) =>
    http.post<Message>(path`/channels/${channelId}/messages`, {
      content: body.content,
      replyToMessageId: body.replyToMessageId ?? null,
      attachments: body.attachments ?? [],
      ...compact({
        linkPreview: body.linkPreview,
        suppressLinkPreview: body.suppressLinkPreview,
        stickerId: body.stickerId,
        poll: body.poll,
      }),
    }),
  edit: (channelId: string, messageId: string, body: EditMessageRequest) =>
    http.patch<Message>(messagePath(channelId, messageId), {
      content: body.content,
      ...compact({ suppressLinkPreview: body.suppressLinkPreview }),
    }),
  delete: (channelId: string, messageId: string) => http.delete(messagePath(channelId, messageId)).then(ignore),
  /** 409 means the message was reported before; the caller decides how to show it. */
  report: (channelId: string, messageId: string, reason?: string) =>
    http.post(`${messagePath(channelId, messageId)}/report`, reason ? { reason } : {}).then(ignore),
  createAttachmentUploadSession: (channelId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(path`/channels/${channelId}/messages/attachments/upload-session`, body),
  getAttachmentAccessUrl: (channelId: string, messageId: string, attachmentId: string) =>
    http.get<{ url: string }>(`${messagePath(channelId, messageId)}${path`/attachments/${attachmentId}/access-url`}`),
  castPollVote: (channelId: string, messageId: string, optionId: string) =>
    http.post(`${messagePath(channelId, messageId)}/poll/votes`, { optionId }).then(ignore),
  forward: (channelId: string, messageId: string, targetChannelIds: string[]) =>
    http.post(`${messagePath(channelId, messageId)}/forward`, { targetChannelIds }).then(ignore),
  getRevisions: (channelId: string, messageId: string) =>
    http.get<unknown[]>(`${messagePath(channelId, messageId)}/revisions`),

  clearAllReactions: (channelId: string, messageId: string) =>
    reactionCallsFor(messagePath(channelId, messageId)).clearAllReactions(),
  getReactionDetails: (channelId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(channelId, messageId)).getReactionDetails(emoji),
  addReaction: (channelId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(channelId, messageId)).addReaction(emoji),
  removeReaction: (channelId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(channelId, messageId)).removeReaction(emoji),
  removeUserReaction: (channelId: string, messageId: string, userId: string, emoji: EmojiRef) =>
    http
      .delete<unknown>(`${messagePath(channelId, messageId)}${path`/reactions/users/${userId}`}`, emojiSelector(emoji))
      .then(reactionsFrom),

  /** A bare list, or a list under `messages` or `items`; anything else is empty. */
  getPins: (channelId: string) =>
    http
      .get<unknown>(path`/channels/${channelId}/pins`)
      .then((answer) => listFrom<Message>(answer, ['messages', 'items'])),
  /** Resolves to the pinned message, or null when the answer is empty (the caller then stamps `pinnedAt`). */
  pin: (channelId: string, messageId: string) =>
    http.put<unknown>(`${messagePath(channelId, messageId)}/pin`).then(messageFrom),
  unpin: (channelId: string, messageId: string) =>
    http.delete<unknown>(`${messagePath(channelId, messageId)}/pin`).then(messageFrom),
  search: (channelId: string, query: ChannelSearchQuery, texts: SearchExcerptTexts) =>
    http
      .get<unknown>(withQuery(path`/channels/${channelId}/messages/search`, { ...query }))
      .then((answer) => channelSearchPageFrom(answer, texts)),

  getReadState: (channelId: string) => http.get<ReadStateSnapshot>(path`/channels/${channelId}/read-state`),
  updateReadState: (channelId: string, lastReadMessageId: string) =>
    http.put<ReadStateSnapshot>(path`/channels/${channelId}/read-state`, { lastReadMessageId }),
  markUnread: (channelId: string, fromMessageId: string) =>
    http
      .post<ReadStateSnapshot | ''>(path`/channels/${channelId}/mark-unread`, { fromMessageId })
      .then((answer) => (answer && typeof answer === 'object' ? answer : null)),
  setNotificationLevel: (channelId: string, level: NotificationLevel) =>
    http.put<unknown>(path`/channels/${channelId}/notification-preference`, { level }),
  /** `mutedUntil` null unmutes; "forever" is sent as a date a century away. */
  setMute: (channelId: string, mutedUntil: string | null | 'forever') =>
    http.put<unknown>(path`/channels/${channelId}/mute`, {
      mutedUntil: mutedUntil === 'forever' ? mutedUntilForever() : mutedUntil,
    }),
  executeCommand: (channelId: string, commandId: string, rawInput: string) =>
    http.post(path`/channels/${channelId}/interactions/commands`, { commandId, rawInput }).then(ignore),
};
