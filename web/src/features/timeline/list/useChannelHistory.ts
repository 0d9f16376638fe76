import { useEffect } from 'react';
import { useChannelMessageStore } from '../../../core/messages/channelMessageStore';
import { loadJumpContext, loadLatestChannelMessages } from '../../../core/messages/messageLoadingOperations';
import { useReadStateStore } from '../../../core/messages/readStateStore';

/**
 * Fills the channel's list: the context around a queued jump for this channel, else the newest
 * page. Runs when the list opens, when the channel changes and whenever a jump for it is queued.
 */
export function useChannelHistory(channelId: string): void {
  const pendingJump = useChannelMessageStore((s) =>
    s.pendingJumpTarget?.channelId === channelId ? s.pendingJumpTarget : null,
  );

  useEffect(() => {
    useReadStateStore.getState().clearCount(channelId);
  }, [channelId]);

  useEffect(() => {
    // A jump queued for this channel is loaded by the effect below instead.
    if (useChannelMessageStore.getState().pendingJumpTarget?.channelId === channelId) return;
    void loadLatestChannelMessages(channelId)
      .catch((error: unknown) => console.warn('[messages] loading the newest page failed', error))
      .finally(() => {
        const latest = useChannelMessageStore.getState();
        if (!latest.pendingJumpTarget && latest.highlightedMessageId === null) latest.setJumpLoading(false);
      });
  }, [channelId]);

  useEffect(() => {
    if (!pendingJump) return;
    useChannelMessageStore.getState().setLoading(channelId, true);
    void loadJumpContext(pendingJump).finally(() => useChannelMessageStore.getState().setLoading(channelId, false));
    // A jump is loaded once per queued target, whichever channel is shown when it arrives.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pendingJump]);
}
