import { create } from '../store';
import type { ReadStateSnapshot } from '../api/types';
import { withEntry, withoutEntry } from './listRules';

type Markers = Record<string, string>;

export interface ReadStateState {
  /** Channel id → unread count (never below 0). */
  counts: Record<string, number>;
  /** Channel id → marker; an absent key means no marker. */
  firstUnreadAt: Markers;
  firstUnreadMessageId: Markers;
  lastReadAt: Markers;
  lastReadMessageId: Markers;
  /** The channel whose message list is on screen. */
  viewportChannelId: string | null;
  /** That list is scrolled to (within 120 px of) its bottom. */
  viewportAtBottom: boolean;
}

export interface ReadStateActions {
  setServerSnapshots(channelIds: readonly string[], snapshots: readonly ReadStateSnapshot[]): void;
  applySnapshot(snapshot: ReadStateSnapshot): void;
  incrementFromMessage(channelId: string, messageId: string, createdAt: string): void;
  clearCount(channelId: string): void;
  setViewportState(channelId: string | null, atBottom: boolean): void;
  reset(): void;
}

export type ReadStateStore = ReadStateState & ReadStateActions;

export const initialReadState = (): ReadStateState => ({
  counts: {},
  firstUnreadAt: {},
  firstUnreadMessageId: {},
  lastReadAt: {},
  lastReadMessageId: {},
  viewportChannelId: null,
  viewportAtBottom: false,
});

const MARKERS = ['firstUnreadAt', 'firstUnreadMessageId', 'lastReadAt', 'lastReadMessageId'] as const;
type MarkerMaps = Pick<ReadStateState, 'counts' | (typeof MARKERS)[number]>;

/** One channel's count and markers from a snapshot; without one the count is 0 and every marker goes. */
export function withSnapshot<S extends MarkerMaps>(
  state: S,
  channelId: string,
  snapshot: ReadStateSnapshot | null,
): MarkerMaps {
  const unread = snapshot && typeof snapshot.unreadCount === 'number' ? Math.max(0, snapshot.unreadCount) : 0;
  const next: MarkerMaps = {
    counts: withEntry(state.counts, channelId, unread),
    firstUnreadAt: state.firstUnreadAt,
    firstUnreadMessageId: state.firstUnreadMessageId,
    lastReadAt: state.lastReadAt,
    lastReadMessageId: state.lastReadMessageId,
  };
  for (const key of MARKERS) {
    const value = snapshot?.[key];
    next[key] = value ? withEntry(next[key], channelId, value) : withoutEntry(next[key], channelId);
  }
  return next;
}

export const useReadStateStore = create<ReadStateStore>()((set) => ({
  ...initialReadState(),

  setServerSnapshots: (channelIds, snapshots) =>
    set((state) => {
      const byChannel = new Map(snapshots.map((s) => [s.channelId, s]));
      let next: MarkerMaps = state;
      for (const channelId of channelIds) next = withSnapshot(next, channelId, byChannel.get(channelId) ?? null);
      return next;
    }),
  applySnapshot: (snapshot) => set((state) => withSnapshot(state, snapshot.channelId, snapshot)),
  incrementFromMessage: (channelId, messageId, createdAt) =>
    set((state) => {
      const hasFirst =
        Object.prototype.hasOwnProperty.call(state.firstUnreadMessageId, channelId) ||
        Object.prototype.hasOwnProperty.call(state.firstUnreadAt, channelId);
      return {
        counts: { ...state.counts, [channelId]: (state.counts[channelId] ?? 0) + 1 },
        firstUnreadAt: hasFirst ? state.firstUnreadAt : { ...state.firstUnreadAt, [channelId]: createdAt },
        firstUnreadMessageId: hasFirst
          ? state.firstUnreadMessageId
          : { ...state.firstUnreadMessageId, [channelId]: messageId },
      };
    }),
  clearCount: (channelId) => set((state) => ({ counts: withEntry(state.counts, channelId, 0) })),
  setViewportState: (channelId, atBottom) =>
    set((state) =>
      state.viewportChannelId === channelId && state.viewportAtBottom === atBottom
        ? state
        : { viewportChannelId: channelId, viewportAtBottom: atBottom },
    ),
  reset: () => set(initialReadState()),
}));

export const selectUnreadCount =
  (channelId: string) =>
  (state: ReadStateState): number =>
    state.counts[channelId] ?? 0;
