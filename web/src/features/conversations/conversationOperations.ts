/**
 * What the home space does over the wire: opening a conversation, sending into it (creating a
 * draft's conversation first), and the user search of the side panel.
 */
import { isAxiosError } from 'axios';
import { conversationApi } from '../../core/api/conversationApi';
import { friendsApi } from '../../core/api/friendsApi';
import type { ConversationMessage, ConversationSummary, FriendSearchResult, LinkPreview } from '../../core/api/types';
import { useConversationStore } from '../../core/conversations/conversationStore';
import { useFriendsStore } from '../../core/friends/friendsStore';
import { loadLatestConversationMessages } from '../../core/messages/messageLoadingOperations';
import { markConversationRead } from '../../core/notifications/notificationOperations';
import { joinConversation, leaveConversation } from '../../core/realtime/connection';
import { refreshConversationVoiceParticipants } from '../../voice/voiceService';
import type { SendGate } from '../composer';

/**
 * Shows a conversation: it becomes the active one with its hub group, its notifications are read,
 * and its summary and newest page load together. Rejects when the history cannot be loaded.
 */
export async function openConversation(conversationId: string): Promise<void> {
  useConversationStore.getState().setActiveConversation(conversationId);
  joinConversation(conversationId).catch((error: unknown) =>
    console.warn('[conversations] joining the conversation group failed', error),
  );
  markConversationRead(conversationId).catch(() => undefined);
  const [summary] = await Promise.all([
    conversationApi.getConversation(conversationId),
    loadLatestConversationMessages(conversationId),
  ]);
  useConversationStore.getState().upsertConversationSummary(summary);
  await refreshConversationVoiceParticipants(conversationId);
}

/** The centre no longer shows it: its notifications are no longer read on arrival. */
export function closeConversation(conversationId: string): void {
  const store = useConversationStore.getState();
  if (store.activeConversationId === conversationId) store.setActiveConversation(null);
  leaveConversation(conversationId).catch((error: unknown) =>
    console.warn('[conversations] leaving the conversation group failed', error),
  );
}

export interface SendDeps {
  createDirect(userId: string): Promise<ConversationSummary>;
  /** Lists and selects the conversation just created for the draft person. */
  adopt(summary: ConversationSummary, userId: string): void;
  refreshFriends(): Promise<void>;
  send(
    conversationId: string,
    body: { content: string; linkPreview?: LinkPreview; suppressLinkPreview?: boolean },
  ): Promise<ConversationMessage>;
  append(message: ConversationMessage): void;
  fail(error: unknown): void;
}

export interface SendInput {
  text: string;
  conversationId: string | null;
  draftUserId: string | null;
  linkPreview: LinkPreview | null;
  suppressLinkPreview: boolean;
}

/** The composer's field as the send sees it. */
export interface SendField {
  clear(): void;
  current(): string;
  restore(text: string): void;
}

const isForbidden = (error: unknown) => isAxiosError(error) && error.response?.status === 403;

/**
 * Sends the text: nothing for blank text, during another send, or with neither a conversation
 * nor a draft person (the text stays). A failure puts the text back unless something new was
 * typed; a refusal also reloads friends, as a block may be why.
 */
export async function sendConversationText(
  gate: SendGate,
  deps: SendDeps,
  input: SendInput,
  field: SendField,
): Promise<void> {
  const text = input.text;
  if (!text.trim() || gate.busy) return;
  if (!input.conversationId && !input.draftUserId) return;
  field.clear();
  await gate.run(async () => {
    try {
      let conversationId = input.conversationId;
      if (!conversationId) {
        const created = await deps.createDirect(input.draftUserId!);
        deps.adopt(created, input.draftUserId!);
        await deps.refreshFriends();
        conversationId = created.id;
      }
      const message = await deps.send(conversationId, {
        content: text,
        ...(input.linkPreview && !input.suppressLinkPreview ? { linkPreview: input.linkPreview } : {}),
        ...(input.suppressLinkPreview ? { suppressLinkPreview: true } : {}),
      });
      deps.append(message);
    } catch (error) {
      if (isForbidden(error)) await deps.refreshFriends().catch(() => undefined);
      if (field.current() === '') field.restore(text);
      deps.fail(error);
    }
  });
}

export const conversationSendDeps = (
  adopt: SendDeps['adopt'],
  refreshFriends: SendDeps['refreshFriends'],
  fail: SendDeps['fail'],
): SendDeps => ({
  createDirect: conversationApi.createDirectConversation,
  adopt,
  refreshFriends,
  send: conversationApi.sendMessage,
  append: (message) => void useConversationStore.getState().appendMessage(message),
  fail,
});

export const SEARCH_MIN_CHARS = 2;
export const SEARCH_DELAY_MS = 240;

export interface FriendSearchDeps {
  search(query: string): Promise<FriendSearchResult[]>;
  setResults(results: readonly FriendSearchResult[]): void;
  setLoading(loading: boolean): void;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface FriendSearch {
  /** The text changed: searches 240 ms later when it has at least 2 characters. */
  update(text: string): void;
  /** Asks again for the current text at once (after a friend action). */
  rerun(): void;
  dispose(): void;
}

/** Only the answer for the latest text is kept; a failure shows no results. */
export function createFriendSearch(deps: FriendSearchDeps): FriendSearch {
  let timer: unknown = null;
  let generation = 0;
  let query = '';

  const run = async (text: string, id: number) => {
    deps.setLoading(true);
    let results: FriendSearchResult[];
    try {
      const answer = await deps.search(text);
      results = Array.isArray(answer) ? answer : [];
    } catch {
      results = [];
    }
    if (id !== generation) return;
    deps.setResults(results);
    deps.setLoading(false);
  };

  const cancel = () => {
    if (timer !== null) deps.clearTimeout(timer);
    timer = null;
    generation++;
  };

  return {
    update(text) {
      cancel();
      query = text.trim();
      if (query.length < SEARCH_MIN_CHARS) {
        deps.setResults([]);
        deps.setLoading(false);
        return;
      }
      const id = generation;
      const text_ = query;
      timer = deps.setTimeout(() => {
        timer = null;
        void run(text_, id);
      }, SEARCH_DELAY_MS);
    },
    rerun() {
      if (query.length < SEARCH_MIN_CHARS) return;
      cancel();
      void run(query, generation);
    },
    dispose: cancel,
  };
}

export const appFriendSearch = (): FriendSearch =>
  createFriendSearch({
    search: friendsApi.search,
    setResults: (results) => useFriendsStore.getState().setSearchResults(results),
    setLoading: (loading) => useFriendsStore.getState().setSearchLoading(loading),
    setTimeout: (run, ms) => window.setTimeout(run, ms),
    clearTimeout: (handle) => window.clearTimeout(handle as number),
  });
