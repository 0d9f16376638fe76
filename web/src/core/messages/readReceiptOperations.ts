import { messageApi } from '../api/messageApi';
import { isWindowInView, onWindowAttentionChange } from '../realtime/windowAttention';
import { useChannelMessageStore } from './channelMessageStore';
import { useReadStateStore } from './readStateStore';

// Tells the service how far the user has read a channel. One update per channel is in flight at a
// time; when it ends and a newer message arrived meanwhile (still at the bottom), it is sent again.

interface ChannelReceipt {
  /** The update on the wire, if any. */
  inFlight: Promise<void> | null;
  /** The newest id sent (or being sent) as read. */
  lastSentId: string | null;
}

const receipts = new Map<string, ChannelReceipt>();

function newestMessageId(channelId: string): string | null {
  const list = useChannelMessageStore.getState().messages[channelId];
  return list && list.length ? list[list.length - 1].id : null;
}

/** The list is on screen at its bottom, in a window the user can see and has focused. */
function isAtBottomOf(channelId: string): boolean {
  const { viewportChannelId, viewportAtBottom } = useReadStateStore.getState();
  return viewportChannelId === channelId && viewportAtBottom && isWindowInView();
}

// Coming back to the window marks read what arrived while it was hidden or unfocused.
onWindowAttentionChange(() => {
  const { viewportChannelId } = useReadStateStore.getState();
  if (viewportChannelId && isWindowInView()) void syncReadMarker(viewportChannelId);
});

/**
 * Sends the channel's newest listed message as read when its list is on screen at the bottom and that
 * message was not sent yet. Call it after every scroll report and every change of the list.
 */
export function syncReadMarker(channelId: string): Promise<void> {
  const receipt = receipts.get(channelId) ?? { inFlight: null, lastSentId: null };
  receipts.set(channelId, receipt);
  if (receipt.inFlight) return receipt.inFlight;
  if (!isAtBottomOf(channelId)) return Promise.resolve();
  const newest = newestMessageId(channelId);
  if (!newest || newest === receipt.lastSentId) return Promise.resolve();

  const previous = receipt.lastSentId;
  receipt.lastSentId = newest;
  const sending = messageApi
    .updateReadState(channelId, newest)
    .then((snapshot) => {
      if (snapshot && typeof snapshot === 'object')
        useReadStateStore.getState().applySnapshot({ ...snapshot, channelId });
    })
    .catch((error: unknown) => {
      // Not marked: a later report may try this message again.
      if (receipt.lastSentId === newest) receipt.lastSentId = previous;
      console.warn('[read-state] marking the channel read failed', error);
    })
    .finally(() => {
      receipt.inFlight = null;
    });
  receipt.inFlight = sending.then(() => {
    const latest = newestMessageId(channelId);
    if (latest && latest !== newest && isAtBottomOf(channelId)) return syncReadMarker(channelId);
  });
  return receipt.inFlight;
}

/** Forgets what was sent (sign-out). */
export function resetReadReceipts(): void {
  receipts.clear();
}
