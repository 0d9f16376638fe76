import { useEffect, useState } from 'react';
import { useReadStateStore } from '../../../core/messages/readStateStore';

export interface UnreadMarkers {
  firstUnreadAt: string | null;
  firstUnreadMessageId: string | null;
}

/**
 * The first-unread markers as they were when the channel opened, updated when new ones appear
 * (mark unread, messages arriving while scrolled up). Reading the channel clears the stored markers
 * at once; the "New" divider stays until the user leaves, so they can still see where they were.
 */
export function useUnreadMarkers(channelId: string): UnreadMarkers {
  const storedAt = useReadStateStore((s) => s.firstUnreadAt[channelId] ?? null);
  const storedId = useReadStateStore((s) => s.firstUnreadMessageId[channelId] ?? null);
  const [markers, setMarkers] = useState<UnreadMarkers>({ firstUnreadAt: storedAt, firstUnreadMessageId: storedId });

  useEffect(() => {
    const { firstUnreadAt, firstUnreadMessageId } = useReadStateStore.getState();
    setMarkers({
      firstUnreadAt: firstUnreadAt[channelId] ?? null,
      firstUnreadMessageId: firstUnreadMessageId[channelId] ?? null,
    });
  }, [channelId]);

  useEffect(() => {
    if (storedAt === null && storedId === null) return;
    setMarkers((current) =>
      current.firstUnreadAt === storedAt && current.firstUnreadMessageId === storedId
        ? current
        : { firstUnreadAt: storedAt, firstUnreadMessageId: storedId },
    );
  }, [storedAt, storedId]);

  return markers;
}
