import type { Reaction, ReplyPreview } from '../api/types';
import { withAuthorProfile, type AuthorProfilePatch } from './authorProfileRules';
import {
  appendIfAbsent,
  mapEntries,
  mapLists,
  prependPage,
  removeById,
  replaceById,
  updateById,
  withEntry,
} from './listRules';
import { mergeReactionFlags } from './reactionRules';

// The message-list half shared by the channel message store and the conversation store, as pure
// transitions over the four keyed maps. Each returns the fields it changed, or null for no change.

export interface ListMessage {
  id: string;
  authorId: string;
  authorUsername: string;
  authorDisplayName: string;
  authorAvatarUrl: string | null;
  replyTo: ReplyPreview | null;
  reactions: Reaction[];
}

export interface MessageLists<M> {
  /** List key (channel or conversation id) → messages, oldest first. */
  messages: Record<string, readonly M[]>;
  /** List key → older messages exist. */
  hasMore: Record<string, boolean>;
  /** List key → cursor for the next older page. */
  oldestId: Record<string, string | null>;
  /** List key → a page is loading (absent = false). */
  loading: Record<string, boolean>;
}

export const emptyMessageLists = <M>(): MessageLists<M> => ({ messages: {}, hasMore: {}, oldestId: {}, loading: {} });

type Change<M> = Partial<MessageLists<M>> | null;

function withList<M>(state: MessageLists<M>, key: string, list: readonly M[] | undefined): Change<M> {
  return list === undefined || list === state.messages[key] ? null : { messages: { ...state.messages, [key]: list } };
}

export const messageListTransitions = {
  setMessages<M extends ListMessage>(
    state: MessageLists<M>,
    key: string,
    list: readonly M[],
    hasMore: boolean,
    oldestId: string | null,
  ): Change<M> {
    return {
      messages: { ...state.messages, [key]: [...list] },
      hasMore: { ...state.hasMore, [key]: hasMore },
      oldestId: { ...state.oldestId, [key]: oldestId },
    };
  },

  /** An older page: ids already listed are dropped, the rest go in front in the page's order. */
  prependMessages<M extends ListMessage>(
    state: MessageLists<M>,
    key: string,
    page: readonly M[],
    hasMore: boolean,
    oldestId: string | null,
  ): Change<M> {
    return {
      messages: withEntry(state.messages, key, prependPage(state.messages[key], page)),
      hasMore: { ...state.hasMore, [key]: hasMore },
      oldestId: { ...state.oldestId, [key]: oldestId },
    };
  },

  /** Null when the id is already listed: a repeated delivery changes nothing. */
  appendMessage<M extends ListMessage>(state: MessageLists<M>, key: string, message: M): Change<M> {
    return withList(state, key, appendIfAbsent(state.messages[key], message));
  },

  updateMessage<M extends ListMessage>(state: MessageLists<M>, key: string, message: M): Change<M> {
    return withList(state, key, replaceById(state.messages[key], message));
  },

  setReactions<M extends ListMessage>(
    state: MessageLists<M>,
    key: string,
    messageId: string,
    reactions: Reaction[],
  ): Change<M> {
    return withList(
      state,
      key,
      updateById(state.messages[key], messageId, (m) => ({ ...m, reactions: [...reactions] })),
    );
  },

  mergeReactions<M extends ListMessage>(
    state: MessageLists<M>,
    key: string,
    messageId: string,
    reactions: Reaction[],
  ): Change<M> {
    return withList(
      state,
      key,
      updateById(state.messages[key], messageId, (m) => ({
        ...m,
        reactions: mergeReactionFlags(m.reactions ?? [], reactions),
      })),
    );
  },

  deleteMessage<M extends ListMessage>(state: MessageLists<M>, key: string, messageId: string): Change<M> {
    return withList(state, key, removeById(state.messages[key], messageId));
  },

  setLoading<M>(state: MessageLists<M>, key: string, loading: boolean): Change<M> {
    return (state.loading[key] ?? false) === loading ? null : { loading: { ...state.loading, [key]: loading } };
  },

  updateAuthorProfile<M extends ListMessage>(
    state: MessageLists<M>,
    userId: string,
    patch: AuthorProfilePatch,
  ): Change<M> {
    const messages = mapLists(state.messages, (list) => mapEntries(list, (m) => withAuthorProfile(m, userId, patch)));
    return messages === state.messages ? null : { messages };
  },
};
