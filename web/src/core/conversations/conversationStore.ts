import { create } from '../store';
import type { ConversationMessage, ConversationSummary, Reaction } from '../api/types';
import { withMemberProfile, type AuthorProfilePatch } from '../messages/authorProfileRules';
import { emptyMessageLists, messageListTransitions as lists, type MessageLists } from '../messages/messageListRules';

export interface ConversationState extends MessageLists<ConversationMessage> {
  /** The conversation in view. */
  activeConversationId: string | null;
  /** Conversation id → summary. */
  summaries: Record<string, ConversationSummary>;
}

export interface ConversationActions {
  setActiveConversation(conversationId: string | null): void;
  setConversationSummaries(summaries: readonly ConversationSummary[]): void;
  upsertConversationSummary(summary: ConversationSummary): void;
  setMessages(
    conversationId: string,
    list: readonly ConversationMessage[],
    hasMore: boolean,
    oldestId: string | null,
  ): void;
  prependMessages(
    conversationId: string,
    list: readonly ConversationMessage[],
    hasMore: boolean,
    oldestId: string | null,
  ): void;
  /** True when it was added; false when that id was already listed (for example from the send answer). */
  appendMessage(message: ConversationMessage): boolean;
  updateMessage(message: ConversationMessage): void;
  setConversationMessageReactions(conversationId: string, messageId: string, reactions: Reaction[]): void;
  mergeConversationMessageReactions(conversationId: string, messageId: string, reactions: Reaction[]): void;
  deleteMessage(conversationId: string, messageId: string): void;
  setLoading(conversationId: string, loading: boolean): void;
  updateUserProfile(userId: string, fields: AuthorProfilePatch): void;
  reset(): void;
}

export type ConversationStore = ConversationState & ConversationActions;

export const initialConversationState = (): ConversationState => ({
  ...emptyMessageLists<ConversationMessage>(),
  activeConversationId: null,
  summaries: {},
});

export const useConversationStore = create<ConversationStore>()((set, get) => {
  const apply = (change: Partial<ConversationState> | null) => {
    if (change) set(change);
    return change !== null;
  };

  return {
    ...initialConversationState(),

    setActiveConversation: (conversationId) =>
      set((s) => (s.activeConversationId === conversationId ? s : { activeConversationId: conversationId })),
    setConversationSummaries: (summaries) => set({ summaries: Object.fromEntries(summaries.map((c) => [c.id, c])) }),
    upsertConversationSummary: (summary) => set((s) => ({ summaries: { ...s.summaries, [summary.id]: summary } })),
    setMessages: (conversationId, list, hasMore, oldestId) =>
      apply(lists.setMessages(get(), conversationId, list, hasMore, oldestId)),
    prependMessages: (conversationId, list, hasMore, oldestId) =>
      apply(lists.prependMessages(get(), conversationId, list, hasMore, oldestId)),
    appendMessage: (message) => apply(lists.appendMessage(get(), message.conversationId, message)),
    updateMessage: (message) => apply(lists.updateMessage(get(), message.conversationId, message)),
    setConversationMessageReactions: (conversationId, messageId, reactions) =>
      apply(lists.setReactions(get(), conversationId, messageId, reactions)),
    mergeConversationMessageReactions: (conversationId, messageId, reactions) =>
      apply(lists.mergeReactions(get(), conversationId, messageId, reactions)),
    deleteMessage: (conversationId, messageId) => apply(lists.deleteMessage(get(), conversationId, messageId)),
    setLoading: (conversationId, loading) => apply(lists.setLoading(get(), conversationId, loading)),
    updateUserProfile: (userId, fields) => {
      const state = get();
      const change: Partial<ConversationState> = lists.updateAuthorProfile(state, userId, fields) ?? {};
      let summariesChanged = false;
      const summaries: Record<string, ConversationSummary> = {};
      for (const [id, summary] of Object.entries(state.summaries)) {
        summaries[id] = withMemberProfile(summary, userId, fields);
        if (summaries[id] !== summary) summariesChanged = true;
      }
      if (summariesChanged) change.summaries = summaries;
      apply(Object.keys(change).length ? change : null);
    },
    reset: () => set(initialConversationState()),
  };
});

/** Newest first by the last message, falling back to the last update. */
export function sortConversations(summaries: Record<string, ConversationSummary>): ConversationSummary[] {
  const when = (c: ConversationSummary) => Date.parse(c.lastMessageAt ?? c.updatedAt) || 0;
  return Object.values(summaries).sort((a, b) => when(b) - when(a));
}

const EMPTY: readonly ConversationMessage[] = [];
export const selectConversationMessages =
  (conversationId: string | null) =>
  (state: ConversationState): readonly ConversationMessage[] =>
    (conversationId && state.messages[conversationId]) || EMPTY;
