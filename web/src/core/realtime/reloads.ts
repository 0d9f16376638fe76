/**
 * Small REST reloads that hub events and the resync trigger. They need a session and send nothing
 * without one; their failures are logged and otherwise ignored (the next event or resync tries again).
 */
import type { ConversationSummary, FriendsOverview } from '../api/types';
import { api } from '../http/apiClient';
import { apiPath } from '../http/urlPath';
import { useConversationStore } from '../conversations/conversationStore';
import { applyOverviewIfValid } from '../friends/friendsOperations';

/** Read receipts for hub events accept a token that is valid for 30 more seconds. */
const READ_RECEIPT_MIN_VALIDITY_SECONDS = 30;

async function fetchJson<T>(path: string): Promise<T> {
  return (await api.get<T>(path, { requireSession: true })).data;
}

export async function reloadFriendsOverview(): Promise<void> {
  try {
    const overview = await fetchJson<FriendsOverview>('/friends');
    if (overview) applyOverviewIfValid(overview);
  } catch (error) {
    console.warn('[signalr] reloading the friends overview failed', error);
  }
}

export async function reloadConversationSummary(conversationId: string): Promise<void> {
  try {
    const summary = await fetchJson<ConversationSummary>(apiPath`/conversations/${conversationId}`);
    if (summary && typeof summary.id === 'string') useConversationStore.getState().upsertConversationSummary(summary);
  } catch (error) {
    console.warn('[signalr] reloading a conversation failed', error);
  }
}

export async function sendReadReceipt(notificationId: string): Promise<void> {
  try {
    await api.post(
      '/notifications/read',
      { notificationIds: [notificationId] },
      { requireSession: true, tokenMinValiditySeconds: READ_RECEIPT_MIN_VALIDITY_SECONDS },
    );
  } catch {
    // The outcome is ignored: the notification centre's own read calls catch up.
  }
}
