import type { ConversationMessage, Message } from '../api/types';
import { useChannelMessageStore } from './channelMessageStore';
import { useConversationStore } from '../conversations/conversationStore';
import { useReadStateStore } from './readStateStore';

// Entry points for messages pushed by the hub.

/**
 * A new channel message: listed once, and counted as unread once, unless the user wrote it or is
 * looking at the bottom of that very channel. A message already held is a repeat and changes nothing.
 * `windowInView` is false while the app window is hidden or unfocused: nobody is looking then.
 */
export function receiveChannelMessage(message: Message, ownUserId: string | null, windowInView = true): void {
  const store = useChannelMessageStore.getState();
  const isOwn = ownUserId !== null && message.authorId === ownUserId;
  if (store.hasNewer[message.channelId]) {
    // The list ends in older history: appending would hide the gap, and the read marker would then
    // acknowledge messages nobody was shown. It is listed when the pages towards the present load.
    if (!isOwn) useReadStateStore.getState().incrementFromMessage(message.channelId, message.id, message.createdAt);
    return;
  }
  const added = store.appendMessage(message);
  if (!added) return;
  if (isOwn) return;
  const readState = useReadStateStore.getState();
  if (windowInView && readState.viewportChannelId === message.channelId && readState.viewportAtBottom) return;
  readState.incrementFromMessage(message.channelId, message.id, message.createdAt);
}

/** A new conversation message; the sender's own view may hold it already from the send answer. */
export function receiveConversationMessage(message: ConversationMessage): boolean {
  return useConversationStore.getState().appendMessage(message);
}
