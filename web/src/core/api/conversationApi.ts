import { reactionCallsFor } from './reactionCalls';
import { compact, http, ignore, path, withQuery } from './request';
import type {
  ConversationMessage,
  ConversationSummary,
  EditMessageRequest,
  EmojiRef,
  MessageContext,
  MessagePage,
  SendConversationMessageRequest,
  VoiceJoinAnswer,
  VoiceUser,
} from './types';

const conversationPath = (conversationId: string) => path`/conversations/${conversationId}`;
const messagePath = (conversationId: string, messageId: string) =>
  path`/conversations/${conversationId}/messages/${messageId}`;

export const conversationApi = {
  getAll: () => http.get<ConversationSummary[]>('/conversations'),
  getConversation: (conversationId: string) => http.get<ConversationSummary>(conversationPath(conversationId)),
  createDirectConversation: (userId: string) => http.post<ConversationSummary>(path`/conversations/direct/${userId}`),
  createGroupConversation: (memberUserIds: string[], name?: string) =>
    http.post<ConversationSummary>('/conversations/group', { memberUserIds, ...compact({ name }) }),
  /** A direct conversation becomes a group. */
  addMembers: (conversationId: string, userIds: string[], name?: string) =>
    http.post<ConversationSummary>(`${conversationPath(conversationId)}/members`, { userIds, ...compact({ name }) }),
  updateConversation: (conversationId: string, name: string) =>
    http.patch<ConversationSummary>(conversationPath(conversationId), { name }),

  getMessages: (conversationId: string, before?: string | null, limit = 50) =>
    http.get<MessagePage<ConversationMessage>>(
      withQuery(`${conversationPath(conversationId)}/messages`, { before, limit }),
    ),
  getMessageContext: (conversationId: string, messageId: string, before = 25, after = 25) =>
    http.get<MessageContext<ConversationMessage>>(
      withQuery(`${messagePath(conversationId, messageId)}/context`, { before, after }),
    ),
  sendMessage: (conversationId: string, body: SendConversationMessageRequest) =>
    http.post<ConversationMessage>(`${conversationPath(conversationId)}/messages`, {
      content: body.content,
      ...compact({ linkPreview: body.linkPreview, suppressLinkPreview: body.suppressLinkPreview }),
    }),
  editMessage: (conversationId: string, messageId: string, body: EditMessageRequest) =>
    http.patch<ConversationMessage>(messagePath(conversationId, messageId), {
      content: body.content,
      ...compact({ suppressLinkPreview: body.suppressLinkPreview }),
    }),
  deleteMessage: (conversationId: string, messageId: string) =>
    http.delete(messagePath(conversationId, messageId)).then(ignore),
  /** 409 means it was reported before. */
  reportMessage: (conversationId: string, messageId: string, reason?: string) =>
    http.post(`${messagePath(conversationId, messageId)}/report`, reason ? { reason } : {}).then(ignore),

  clearAllReactions: (conversationId: string, messageId: string) =>
    reactionCallsFor(messagePath(conversationId, messageId)).clearAllReactions(),
  getReactionDetails: (conversationId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(conversationId, messageId)).getReactionDetails(emoji),
  addReaction: (conversationId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(conversationId, messageId)).addReaction(emoji),
  removeReaction: (conversationId: string, messageId: string, emoji: EmojiRef) =>
    reactionCallsFor(messagePath(conversationId, messageId)).removeReaction(emoji),

  joinVoice: (conversationId: string) => http.post<VoiceJoinAnswer>(`${conversationPath(conversationId)}/voice/join`),
  leaveVoice: (conversationId: string) => http.post(`${conversationPath(conversationId)}/voice/leave`).then(ignore),
  getVoiceParticipants: (conversationId: string) =>
    http.get<VoiceUser[]>(`${conversationPath(conversationId)}/voice/participants`),
  pingVoice: (conversationId: string) => http.post(`${conversationPath(conversationId)}/voice/ping`).then(ignore),
};
