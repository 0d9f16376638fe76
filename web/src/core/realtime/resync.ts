/**
 * After a restart or a reconnect the hub has not told us what happened while it was away: reload
 * what events would have changed. The open channel and conversation get their newest page merged
 * in, so messages sent meanwhile appear instead of leaving a silent gap. Every part runs at once
 * and a failing part is only logged.
 */
import { conversationApi } from '../api/conversationApi';
import { messageApi } from '../api/messageApi';
import type { MessagePage } from '../api/types';
import { useChannelMessageStore } from '../messages/channelMessageStore';
import { useCommunityStore } from '../community/communityStore';
import { useConversationStore } from '../conversations/conversationStore';
import { PAGE_SIZE } from '../messages/messageLoadingOperations';
import { loadServerSnapshot } from '../community/serverSnapshotOperations';
import { mergeNewestPage } from './newestPageMerge';
import { reloadConversationSummary, reloadFriendsOverview } from './reloads';

export interface OpenLists {
  /** The channel or thread whose messages are on screen (the hub's desired channel). */
  channelId: string | null;
  conversationId: string | null;
}

interface ListStore<M> {
  messages: Record<string, readonly M[]>;
  hasMore: Record<string, boolean>;
  oldestId: Record<string, string | null>;
  setMessages(key: string, list: readonly M[], hasMore: boolean, oldestId: string | null): void;
}

async function mergeNewest<M extends { id: string; createdAt: string }>(
  store: () => ListStore<M>,
  key: string,
  fetchNewest: () => Promise<MessagePage<M>>,
): Promise<void> {
  // A list that was never loaded is loaded by its view; nothing to catch up on.
  if (!store().messages[key]) return;
  const page = await fetchNewest();
  const state = store();
  const held = state.messages[key];
  if (!held) return;
  const messages = page.messages ?? [];
  const merged = mergeNewestPage(held, messages, Boolean(page.hasMore));
  if (merged.pagingFromPage) {
    store().setMessages(key, merged.messages, Boolean(page.hasMore), page.oldestId ?? messages[0]?.id ?? null);
  } else {
    store().setMessages(key, merged.messages, state.hasMore[key] ?? false, state.oldestId[key] ?? null);
  }
}

function logged(label: string, work: Promise<unknown>): Promise<void> {
  return work.then(
    () => undefined,
    (error: unknown) => console.warn(`[signalr] resync: ${label} failed`, error),
  );
}

export async function resync(open: OpenLists): Promise<void> {
  const work: Promise<void>[] = [logged('friends', reloadFriendsOverview())];
  const activeServerId = useCommunityStore.getState().activeServerId;
  if (activeServerId) work.push(logged('active server', loadServerSnapshot(activeServerId)));
  const activeConversationId = useConversationStore.getState().activeConversationId;
  if (activeConversationId) work.push(logged('active conversation', reloadConversationSummary(activeConversationId)));

  const { channelId, conversationId } = open;
  if (channelId) {
    work.push(
      logged(
        'open channel',
        mergeNewest(
          () => useChannelMessageStore.getState(),
          channelId,
          () => messageApi.getMessages(channelId, null, PAGE_SIZE),
        ),
      ),
    );
  }
  if (conversationId) {
    work.push(
      logged(
        'open conversation',
        mergeNewest(
          () => useConversationStore.getState(),
          conversationId,
          () => conversationApi.getMessages(conversationId, null, PAGE_SIZE),
        ),
      ),
    );
  }
  await Promise.all(work);
}
