import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import { formatLongDate, useTranslation } from '../../../core/i18n';
import { syncReadMarker } from '../../../core/messages/readReceiptOperations';
import { useChannelMessageStore, selectChannelMessages } from '../../../core/messages/channelMessageStore';
import { useCommunityStore } from '../../../core/community/communityStore';
import {
  loadNewerChannelMessages,
  loadOlderChannelMessages,
  showLatestChannelMessages,
} from '../../../core/messages/messageLoadingOperations';
import { useReadStateStore } from '../../../core/messages/readStateStore';
import { useThreadStore } from '../../../core/messages/threadStore';
import { useOwnUserId } from '../../../core/session/authStore';
import type { Message, Thread } from '../../../core/api/types';
import { emptyLookup, mentionLookup } from '../content/mentionLabels';
import { MessageItem, type MessageRights } from '../item/MessageItem';
import { EmptyChannel, SkeletonRows } from './ListPlaceholders';
import { buildRows, type ListRow } from './listRows';
import { useChannelHistory } from './useChannelHistory';
import { useUnreadMarkers } from './useUnreadMarkers';

const NEAR_BOTTOM_PX = 120;
const LOAD_OLDER_PX = 100;

type Item =
  { key: string; kind: 'top' } | { key: string; kind: 'row'; row: ListRow<Message> } | { key: string; kind: 'newer' };

interface MessageListProps {
  channelId: string;
  channelName: string;
  serverId: string | null;
  rights: MessageRights;
  onPinChanged?(): void;
}

const EMPTY_THREADS: readonly Thread[] = [];

/**
 * The channel's messages in a virtual list: older pages load at the top without moving what is on
 * screen, the bottom is followed while the user is there, and a jump centres its message.
 */
export function MessageList({ channelId, channelName, serverId, rights, onPinChanged }: MessageListProps) {
  const { t, locale } = useTranslation();
  useChannelHistory(channelId);

  const messages = useChannelMessageStore(selectChannelMessages(channelId));
  const hasMore = useChannelMessageStore((s) => s.hasMore[channelId] ?? false);
  const loading = useChannelMessageStore((s) => s.loading[channelId] ?? false);
  const hasNewer = useChannelMessageStore((s) => s.hasNewer[channelId] ?? false);
  const highlightedId = useChannelMessageStore((s) => s.highlightedMessageId);
  const latestRequest = useChannelMessageStore((s) => s.latestRequests[channelId] ?? 0);
  const ownUserId = useOwnUserId();
  const members = useCommunityStore((s) => (serverId ? s.members[serverId] : undefined));
  const roles = useCommunityStore((s) => (serverId ? s.roles[serverId] : undefined));
  const threads = useThreadStore((s) => s.threadsByChannel[channelId] ?? EMPTY_THREADS);
  const markers = useUnreadMarkers(channelId);

  const lookup = useMemo(
    () => (serverId ? mentionLookup(members ?? [], roles ?? []) : emptyLookup),
    [serverId, members, roles],
  );
  const joinedAt = useMemo(() => members?.find((m) => m.userId === ownUserId)?.joinedAt ?? null, [members, ownUserId]);
  const rows = useMemo(
    () => buildRows(messages, { ownUserId, joinedAt, ...markers }),
    [messages, ownUserId, joinedAt, markers],
  );
  const threadByRoot = useMemo(() => {
    const map = new Map<string, Thread>();
    for (const thread of threads) if (typeof thread.rootMessageId === 'string') map.set(thread.rootMessageId, thread);
    return map;
  }, [threads]);
  const items = useMemo<Item[]>(() => {
    const list: Item[] = [{ key: 'top', kind: 'top' }];
    for (const row of rows) list.push({ key: row.message.id, kind: 'row', row });
    if (hasNewer) list.push({ key: 'newer', kind: 'newer' });
    return list;
  }, [rows, hasNewer]);

  const scrollRef = useRef<HTMLDivElement>(null);
  /** The user is at (near) the bottom; new content then keeps the list pinned there. */
  const stickRef = useRef(true);
  const anchorRef = useRef<{ key: string; offset: number } | null>(null);
  /** Rows up to this index keep what is below them in place while they are measured after a prepend. */
  const pinnedIndexRef = useRef<number | null>(null);

  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (index) =>
      items[index]?.kind === 'row' ? ((items[index] as { row: ListRow<Message> }).row.showsHeader ? 72 : 30) : 56,
    getItemKey: (index) => items[index]?.key ?? index,
    overscan: 8,
    useFlushSync: false,
  });
  // Rows just in front of the anchor change when older messages arrive (a first row loses its
  // header or date): their new size must not push what the user is reading.
  virtualizer.shouldAdjustScrollPositionOnItemSizeChange = (item, _delta, instance) => {
    const pinned = pinnedIndexRef.current;
    if (pinned !== null && item.index <= pinned) return true;
    const offset = instance.scrollOffset ?? 0;
    return instance.scrollDirection === 'backward' ? item.end <= offset : item.start < offset;
  };

  // A new channel starts at its bottom unless a jump brings it somewhere else.
  useLayoutEffect(() => {
    stickRef.current = useChannelMessageStore.getState().pendingJumpTarget?.channelId !== channelId;
    anchorRef.current = null;
    return () => useReadStateStore.getState().setViewportState(null, false);
  }, [channelId]);

  const reportViewport = useCallback(() => {
    const el = scrollRef.current;
    if (!el) return;
    const state = useChannelMessageStore.getState();
    const empty = (state.messages[channelId]?.length ?? 0) === 0;
    const atBottom = empty
      ? !(state.loading[channelId] ?? false)
      : el.scrollHeight - el.scrollTop - el.clientHeight < NEAR_BOTTOM_PX;
    // With newer messages still unloaded, the end of the list is not the present.
    useReadStateStore.getState().setViewportState(channelId, atBottom && !state.hasNewer[channelId]);
    void syncReadMarker(channelId);
    return atBottom;
  }, [channelId]);

  const loadOlder = useCallback(() => {
    const el = scrollRef.current;
    const state = useChannelMessageStore.getState();
    if (!el || state.loading[channelId] || !state.hasMore[channelId]) return;
    // Remember the first visible row so it stays in place once the page is in front of it. The
    // measurements, not the rendered range: this scroll event may reach us before the virtualizer's.
    const first = virtualizer.measurementsCache.find(
      (item) => item.end > el.scrollTop && items[item.index]?.kind === 'row',
    );
    anchorRef.current = first ? { key: String(first.key), offset: first.start - el.scrollTop } : null;
    void loadOlderChannelMessages(channelId).catch((error: unknown) =>
      console.warn('[messages] loading an older page failed', error),
    );
  }, [channelId, items, virtualizer]);

  const onScroll = () => {
    const el = scrollRef.current;
    if (!el) return;
    const atBottom = reportViewport() ?? false;
    stickRef.current = atBottom && !useChannelMessageStore.getState().hasNewer[channelId];
    if (el.scrollTop < LOAD_OLDER_PX) loadOlder();
    if (atBottom && useChannelMessageStore.getState().hasNewer[channelId]) {
      void loadNewerChannelMessages(channelId).catch((error: unknown) =>
        console.warn('[messages] loading a newer page failed', error),
      );
    }
  };

  // After an older page lands, put the remembered row back where it was on screen.
  useLayoutEffect(() => {
    const anchor = anchorRef.current;
    const el = scrollRef.current;
    if (!anchor || !el) return;
    const index = items.findIndex((item) => item.key === anchor.key);
    if (index <= 0) return;
    anchorRef.current = null;
    const start = virtualizer.measurementsCache[index]?.start;
    if (start !== undefined) el.scrollTop = start - anchor.offset;
    pinnedIndexRef.current = index;
    const release = window.setTimeout(() => {
      pinnedIndexRef.current = null;
    }, 600);
    return () => window.clearTimeout(release);
  }, [items, virtualizer]);

  // Follow the bottom: new messages, late images and measured rows keep a pinned list at its end.
  const totalSize = virtualizer.getTotalSize();
  useLayoutEffect(() => {
    const el = scrollRef.current;
    if (!el || !stickRef.current || highlightedId !== null || messages.length === 0) return;
    el.scrollTop = el.scrollHeight;
    const frame = requestAnimationFrame(() => {
      if (stickRef.current) el.scrollTop = el.scrollHeight;
      reportViewport();
    });
    return () => cancelAnimationFrame(frame);
  }, [totalSize, messages.length, highlightedId, reportViewport]);

  // Asked to show the newest messages (an own send, "jump to present"): follow the bottom again.
  // Only a new request for the channel on screen counts, not the count another channel brings along.
  const seenLatestRequest = useRef({ channelId, count: latestRequest });
  useLayoutEffect(() => {
    const seen = seenLatestRequest.current;
    seenLatestRequest.current = { channelId, count: latestRequest };
    if (seen.channelId !== channelId || seen.count === latestRequest) return;
    stickRef.current = true;
    const el = scrollRef.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, [channelId, latestRequest]);

  // A jumped-to message is centred once it is listed.
  const highlightIndex = highlightedId ? items.findIndex((item) => item.key === highlightedId) : -1;
  useEffect(() => {
    const store = useChannelMessageStore.getState();
    if (highlightedId === null) {
      if (!store.pendingJumpTarget) store.setJumpLoading(false);
      return;
    }
    if (highlightIndex < 0) return;
    stickRef.current = false;
    const frame = requestAnimationFrame(() => {
      virtualizer.scrollToIndex(highlightIndex, { align: 'center' });
      useChannelMessageStore.getState().setJumpLoading(false);
    });
    return () => cancelAnimationFrame(frame);
  }, [highlightedId, highlightIndex, virtualizer]);

  // Whether the list is at the bottom changes with its content too, not only with scrolling.
  useEffect(() => {
    const frame = requestAnimationFrame(() => reportViewport());
    return () => cancelAnimationFrame(frame);
  }, [messages.length, loading, highlightedId, reportViewport]);

  // A short page that leaves no scroll bar would never see a scroll to the top.
  useEffect(() => {
    const el = scrollRef.current;
    if (el && hasMore && !loading && messages.length > 0 && el.scrollHeight <= el.clientHeight + LOAD_OLDER_PX)
      loadOlder();
  }, [hasMore, loading, messages.length, loadOlder]);

  const jumpToPresent = () => showLatestChannelMessages(channelId);

  if (messages.length === 0) {
    return (
      <div ref={scrollRef} className="message-list is-empty" aria-busy={loading}>
        {loading ? <SkeletonRows /> : <EmptyChannel />}
      </div>
    );
  }

  return (
    <div className="message-list-frame">
      <div
        ref={scrollRef}
        className="message-list"
        onScroll={onScroll}
        role="log"
        aria-label={t('timeline.list.label', { channel: channelName })}
        aria-busy={loading}
      >
        <div className="message-list-inner" style={{ height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((virtual) => {
            const item = items[virtual.index];
            if (!item) return null;
            return (
              <div
                key={virtual.key}
                ref={virtualizer.measureElement}
                data-index={virtual.index}
                className="message-list-item"
                style={{ transform: `translateY(${virtual.start}px)` }}
              >
                {item.kind === 'top' && (
                  <div className="message-list-top">
                    {loading ? (
                      <span className="message-list-chip">{t('timeline.list.loading')}</span>
                    ) : hasMore ? (
                      <button type="button" className="button button-ghost message-list-more" onClick={loadOlder}>
                        {t('timeline.list.loadMore')}
                      </button>
                    ) : (
                      <div className="message-list-beginning">
                        <span className="message-empty-mark" aria-hidden="true">
                          #
                        </span>
                        <p>{t('timeline.list.beginning', { channel: channelName })}</p>
                      </div>
                    )}
                  </div>
                )}
                {item.kind === 'newer' && (
                  <div className="message-list-top">
                    <span className="message-list-chip">{t('timeline.list.loading')}</span>
                  </div>
                )}
                {item.kind === 'row' && (
                  <>
                    {item.row.dayDivider && (
                      <div className="day-divider" role="separator">
                        <span>{formatLongDate(item.row.message.createdAt, locale)}</span>
                      </div>
                    )}
                    {item.row.newDivider && (
                      <div className="new-divider" role="separator" aria-label={t('chat.unreadDivider')}>
                        <span>{t('chat.unreadDivider')}</span>
                      </div>
                    )}
                    <MessageItem
                      message={item.row.message}
                      showsHeader={item.row.showsHeader}
                      unreadRecent={item.row.unreadRecent}
                      highlighted={item.row.message.id === highlightedId}
                      rights={rights}
                      serverId={serverId}
                      ownUserId={ownUserId}
                      lookup={lookup}
                      thread={threadByRoot.get(item.row.message.id) ?? null}
                      onPinChanged={onPinChanged}
                    />
                  </>
                )}
              </div>
            );
          })}
        </div>
      </div>
      {hasNewer && (
        <div className="jump-to-present">
          <span>{t('timeline.list.newer')}</span>
          <button type="button" className="button button-primary" onClick={() => void jumpToPresent()}>
            {t('timeline.list.jumpToPresent')}
          </button>
        </div>
      )}
    </div>
  );
}
