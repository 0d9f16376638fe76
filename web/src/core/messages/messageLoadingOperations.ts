import { conversationApi } from '../api/conversationApi';
import { messageApi } from '../api/messageApi';
import type { JumpTarget, MessagePage } from '../api/types';
import { useChannelMessageStore } from './channelMessageStore';
import { useConversationStore } from '../conversations/conversationStore';
import { isSameJump, JUMP_HIGHLIGHT_MS } from './jumpRules';

// History loading for the message lists: the newest page when a list opens, older pages as the user
// scrolls up, and the context around a jump target.

export const PAGE_SIZE = 50;

const cursorOf = <M extends { id: string }>(page: MessagePage<M>) => page.oldestId ?? page.messages[0]?.id ?? null;

interface ListStore<M> {
  messages: Record<string, readonly M[]>;
  hasMore: Record<string, boolean>;
  oldestId: Record<string, string | null>;
  loading: Record<string, boolean>;
  setMessages(key: string, list: readonly M[], hasMore: boolean, oldestId: string | null): void;
  prependMessages(key: string, list: readonly M[], hasMore: boolean, oldestId: string | null): void;
  setLoading(key: string, loading: boolean): void;
}

/**
 * The newest page, plus messages the hub delivered while it was on the way: the page may have been
 * built before they were sent, and replacing the list with it alone would hide them until a reload.
 */
export function withArrivedMessages<M extends { id: string; createdAt: string }>(
  page: readonly M[],
  listed: readonly M[],
): M[] {
  const pageIds = new Set(page.map((m) => m.id));
  const newest = page.length ? Date.parse(page[page.length - 1].createdAt) : -Infinity;
  const arrived = listed.filter((m) => !pageIds.has(m.id) && Date.parse(m.createdAt) > newest);
  return arrived.length ? [...page, ...arrived] : [...page];
}

async function loadLatest<M extends { id: string; createdAt: string }>(
  store: () => ListStore<M>,
  key: string,
  fetchPage: (before: string | null) => Promise<MessagePage<M>>,
): Promise<void> {
  store().setLoading(key, true);
  try {
    const page = await fetchPage(null);
    const messages = withArrivedMessages(page.messages ?? [], store().messages[key] ?? []);
    store().setMessages(key, messages, Boolean(page.hasMore), cursorOf(page));
  } finally {
    store().setLoading(key, false);
  }
}

/** Resolves true when a page was added; does nothing while a page loads or when no older messages exist. */
async function loadOlder<M extends { id: string }>(
  store: () => ListStore<M>,
  key: string,
  fetchPage: (before: string | null) => Promise<MessagePage<M>>,
): Promise<boolean> {
  const state = store();
  const cursor = state.oldestId[key];
  if (state.loading[key] || !state.hasMore[key] || !cursor) return false;
  state.setLoading(key, true);
  try {
    const page = await fetchPage(cursor);
    store().prependMessages(key, page.messages ?? [], Boolean(page.hasMore), cursorOf(page) ?? cursor);
    return true;
  } finally {
    store().setLoading(key, false);
  }
}

const channelStore = () => useChannelMessageStore.getState();
const conversationStore = () => useConversationStore.getState();

export const loadLatestChannelMessages = async (channelId: string) => {
  await loadLatest(channelStore, channelId, (before) => messageApi.getMessages(channelId, before, PAGE_SIZE));
  channelStore().setHasNewer(channelId, false);
};

/**
 * Brings the channel's list to its newest messages (after the user's own send, or "jump to
 * present"): the list follows the bottom again, and a list that ends before the present is
 * replaced by the newest page. A failed load leaves the list as it was and is only logged.
 */
export async function showLatestChannelMessages(channelId: string): Promise<void> {
  channelStore().setHighlightedMessageId(null);
  try {
    if (channelStore().hasNewer[channelId]) await loadLatestChannelMessages(channelId);
  } catch (error) {
    console.warn('[messages] loading the newest page failed', error);
  } finally {
    // Asked once the newest page is in, so the list goes to the end of that page.
    channelStore().requestLatest(channelId);
  }
}

const newerLoading = new Set<string>();

/** The page after the newest listed message, while the list ends before the present. */
export async function loadNewerChannelMessages(channelId: string): Promise<boolean> {
  const state = channelStore();
  const listed = state.messages[channelId] ?? [];
  const newest = listed[listed.length - 1];
  if (!state.hasNewer[channelId] || !newest || newerLoading.has(channelId)) return false;
  newerLoading.add(channelId);
  try {
    const page = await messageApi.getNewerMessages(channelId, newest.id, PAGE_SIZE);
    const messages = page.messages ?? [];
    // A service that cannot say stops paging once a page comes back short.
    const hasNewer = typeof page.hasNewer === 'boolean' ? page.hasNewer : messages.length >= PAGE_SIZE;
    channelStore().appendNewerMessages(channelId, messages, hasNewer);
    return true;
  } finally {
    newerLoading.delete(channelId);
  }
}
export const loadOlderChannelMessages = (channelId: string) =>
  loadOlder(channelStore, channelId, (before) => messageApi.getMessages(channelId, before, PAGE_SIZE));
export const loadLatestConversationMessages = (conversationId: string) =>
  loadLatest(conversationStore, conversationId, (before) =>
    conversationApi.getMessages(conversationId, before, PAGE_SIZE),
  );
export const loadOlderConversationMessages = (conversationId: string) =>
  loadOlder(conversationStore, conversationId, (before) =>
    conversationApi.getMessages(conversationId, before, PAGE_SIZE),
  );

const CONTEXT_AFTER = 25;

/** Whether a context window ends before the present; without an answer, a full window counts as "maybe". */
export function hasNewerAfter(
  messages: readonly { id: string }[],
  targetId: string,
  answered: boolean | undefined,
): boolean {
  if (typeof answered === 'boolean') return answered;
  const index = messages.findIndex((m) => m.id === targetId);
  return index >= 0 && messages.length - index - 1 >= CONTEXT_AFTER;
}

export interface JumpTimers {
  setTimeout(callback: () => void, ms: number): unknown;
}

/**
 * Loads the messages around the pending jump target, shows them and highlights the target for a
 * while. If the context cannot be loaded, the newest page is shown instead. A jump replaced by a
 * newer one while it loaded leaves the store to the newer one.
 */
export async function loadJumpContext(target: JumpTarget, timers: JumpTimers = globalThis): Promise<void> {
  const isCurrent = () => isSameJump(channelStore().pendingJumpTarget, target);
  try {
    const context = await messageApi.getMessageContext(target.channelId, target.messageId);
    if (!isCurrent()) return;
    const messages = context.messages ?? [];
    const store = channelStore();
    store.setMessages(target.channelId, messages, Boolean(context.hasOlder), messages[0]?.id ?? null);
    store.setHasNewer(target.channelId, hasNewerAfter(messages, target.messageId, context.hasNewer));
    store.clearPendingJumpTarget();
    store.setJumpLoading(false);
    store.setHighlightedMessageId(target.messageId);
    timers.setTimeout(() => {
      if (channelStore().highlightedMessageId === target.messageId) channelStore().setHighlightedMessageId(null);
    }, JUMP_HIGHLIGHT_MS);
  } catch (error) {
    if (!isCurrent()) return;
    console.warn('[messages] loading the jump target failed', error);
    const store = channelStore();
    store.clearPendingJumpTarget();
    store.setJumpLoading(false);
    store.setHighlightedMessageId(null);
    await loadLatestChannelMessages(target.channelId);
  }
}
