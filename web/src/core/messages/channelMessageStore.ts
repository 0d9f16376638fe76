import { create } from '../store';
import type { JumpTarget, Message, Reaction } from '../api/types';
import type { AuthorProfilePatch } from './authorProfileRules';
import { withAuthorProfile } from './authorProfileRules';
import { queueJump } from './jumpRules';
import { emptyMessageLists, messageListTransitions as lists, type MessageLists } from './messageListRules';

export interface ChannelMessageState extends MessageLists<Message> {
  /** Channel id → the message being replied to in that channel's composer. */
  replyTargets: Record<string, Message | null>;
  pendingJumpTarget: JumpTarget | null;
  /** Shown highlighted after a jump. */
  highlightedMessageId: string | null;
  /** A jump is being loaded. */
  jumpLoading: boolean;
  /** Channel id → the list ends before the newest message (after a jump); live messages wait then. */
  hasNewer: Record<string, boolean>;
  /** Channel id → bumped whenever the list must go to its newest messages (after an own send). */
  latestRequests: Record<string, number>;
}

export interface ChannelMessageActions {
  setMessages(channelId: string, list: readonly Message[], hasMore: boolean, oldestId: string | null): void;
  prependMessages(channelId: string, list: readonly Message[], hasMore: boolean, oldestId: string | null): void;
  /** True when it was added; false when that id was already listed. */
  appendMessage(message: Message): boolean;
  updateMessage(message: Message): void;
  setMessageReactions(channelId: string, messageId: string, reactions: Reaction[]): void;
  mergeMessageReactions(channelId: string, messageId: string, reactions: Reaction[]): void;
  updateAuthorProfile(userId: string, fields: AuthorProfilePatch): void;
  deleteMessage(channelId: string, messageId: string): void;
  setLoading(channelId: string, loading: boolean): void;
  setReplyTarget(channelId: string, message: Message | null): void;
  clearReplyTarget(channelId: string): void;
  queueJumpTarget(target: JumpTarget): void;
  clearPendingJumpTarget(): void;
  setHighlightedMessageId(messageId: string | null): void;
  setJumpLoading(loading: boolean): void;
  setHasNewer(channelId: string, hasNewer: boolean): void;
  /** A newer page: ids already listed are dropped, the rest go after the list. */
  appendNewerMessages(channelId: string, list: readonly Message[], hasNewer: boolean): void;
  requestLatest(channelId: string): void;
  reset(): void;
}

export type ChannelMessageStore = ChannelMessageState & ChannelMessageActions;

export const initialChannelMessageState = (): ChannelMessageState => ({
  ...emptyMessageLists<Message>(),
  replyTargets: {},
  pendingJumpTarget: null,
  highlightedMessageId: null,
  jumpLoading: false,
  hasNewer: {},
  latestRequests: {},
});

export const useChannelMessageStore = create<ChannelMessageStore>()((set, get) => {
  const apply = (change: Partial<ChannelMessageState> | null) => {
    if (change) set(change);
    return change !== null;
  };

  return {
    ...initialChannelMessageState(),

    setMessages: (channelId, list, hasMore, oldestId) =>
      apply(lists.setMessages(get(), channelId, list, hasMore, oldestId)),
    prependMessages: (channelId, list, hasMore, oldestId) =>
      apply(lists.prependMessages(get(), channelId, list, hasMore, oldestId)),
    appendMessage: (message) => apply(lists.appendMessage(get(), message.channelId, message)),
    updateMessage: (message) => apply(lists.updateMessage(get(), message.channelId, message)),
    setMessageReactions: (channelId, messageId, reactions) =>
      apply(lists.setReactions(get(), channelId, messageId, reactions)),
    mergeMessageReactions: (channelId, messageId, reactions) =>
      apply(lists.mergeReactions(get(), channelId, messageId, reactions)),
    updateAuthorProfile: (userId, fields) => {
      const state = get();
      const change: Partial<ChannelMessageState> = lists.updateAuthorProfile(state, userId, fields) ?? {};
      let targetsChanged = false;
      const replyTargets: Record<string, Message | null> = {};
      for (const [channelId, target] of Object.entries(state.replyTargets)) {
        replyTargets[channelId] =
          target && target.authorId === userId ? withAuthorProfile(target, userId, fields) : target;
        if (replyTargets[channelId] !== target) targetsChanged = true;
      }
      if (targetsChanged) change.replyTargets = replyTargets;
      apply(Object.keys(change).length ? change : null);
    },
    deleteMessage: (channelId, messageId) => apply(lists.deleteMessage(get(), channelId, messageId)),
    setLoading: (channelId, loading) => apply(lists.setLoading(get(), channelId, loading)),
    setReplyTarget: (channelId, message) => set((s) => ({ replyTargets: { ...s.replyTargets, [channelId]: message } })),
    clearReplyTarget: (channelId) =>
      set((s) => (s.replyTargets[channelId] ? { replyTargets: { ...s.replyTargets, [channelId]: null } } : s)),
    queueJumpTarget: (target) => set((s) => queueJump(s, target)),
    clearPendingJumpTarget: () => set((s) => (s.pendingJumpTarget === null ? s : { pendingJumpTarget: null })),
    setHighlightedMessageId: (messageId) =>
      set((s) => (s.highlightedMessageId === messageId ? s : { highlightedMessageId: messageId })),
    setJumpLoading: (loading) => set((s) => (s.jumpLoading === loading ? s : { jumpLoading: loading })),
    setHasNewer: (channelId, hasNewer) =>
      set((s) =>
        (s.hasNewer[channelId] ?? false) === hasNewer ? s : { hasNewer: { ...s.hasNewer, [channelId]: hasNewer } },
      ),
    appendNewerMessages: (channelId, list, hasNewer) =>
      set((s) => {
        const listed = s.messages[channelId] ?? [];
        const ids = new Set(listed.map((m) => m.id));
        const added = list.filter((m) => !ids.has(m.id));
        return {
          messages: added.length ? { ...s.messages, [channelId]: [...listed, ...added] } : s.messages,
          hasNewer: { ...s.hasNewer, [channelId]: hasNewer },
        };
      }),
    requestLatest: (channelId) =>
      set((s) => ({ latestRequests: { ...s.latestRequests, [channelId]: (s.latestRequests[channelId] ?? 0) + 1 } })),
    reset: () => set(initialChannelMessageState()),
  };
});

const EMPTY: readonly Message[] = [];
export const selectChannelMessages =
  (channelId: string | null) =>
  (state: ChannelMessageState): readonly Message[] =>
    (channelId && state.messages[channelId]) || EMPTY;
