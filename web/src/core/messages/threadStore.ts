import { create } from '../store';
import type { Thread } from '../api/types';
import { withEntry } from './listRules';

export interface ThreadState {
  /** Parent channel id → threads, newest activity first. */
  threadsByChannel: Record<string, readonly Thread[]>;
  /** The open thread panel. */
  activeThreadId: string | null;
  loadingChannelId: string | null;
}

export interface ThreadActions {
  setThreads(channelId: string, threads: readonly Thread[]): void;
  upsertThread(thread: Thread): void;
  removeThread(channelId: string, threadId: string): void;
  setActiveThread(threadId: string | null): void;
  setLoadingChannel(channelId: string | null): void;
  getThread(threadId: string): Thread | null;
  reset(): void;
}

export type ThreadStore = ThreadState & ThreadActions;

const activityTime = (thread: Thread) => (thread.lastActivityAt ? Date.parse(thread.lastActivityAt) || 0 : 0);

/** An archived thread leaves the list; any other goes in by newest activity (no time counts as the epoch). */
export function upsertThreadInList(list: readonly Thread[], thread: Thread): readonly Thread[] {
  const rest = list.filter((t) => t.id !== thread.id);
  if (thread.isArchived) return rest.length === list.length ? list : rest;
  // A stable sort keeps the upserted thread in front of others with the same activity time.
  return [thread, ...rest].sort((a, b) => activityTime(b) - activityTime(a));
}

export const initialThreadState = (): ThreadState => ({
  threadsByChannel: {},
  activeThreadId: null,
  loadingChannelId: null,
});

export const useThreadStore = create<ThreadStore>()((set, get) => ({
  ...initialThreadState(),

  setThreads: (channelId, threads) =>
    set((s) => ({ threadsByChannel: { ...s.threadsByChannel, [channelId]: [...threads] } })),
  upsertThread: (thread) =>
    set((s) => {
      const current = s.threadsByChannel[thread.parentChannelId] ?? [];
      const next = upsertThreadInList(current, thread);
      return next === current ? s : { threadsByChannel: withEntry(s.threadsByChannel, thread.parentChannelId, next) };
    }),
  removeThread: (channelId, threadId) =>
    set((s) => {
      const current = s.threadsByChannel[channelId];
      if (!current) return s;
      return {
        threadsByChannel: { ...s.threadsByChannel, [channelId]: current.filter((t) => t.id !== threadId) },
        activeThreadId: s.activeThreadId === threadId ? null : s.activeThreadId,
      };
    }),
  setActiveThread: (threadId) => set((s) => (s.activeThreadId === threadId ? s : { activeThreadId: threadId })),
  setLoadingChannel: (channelId) =>
    set((s) => (s.loadingChannelId === channelId ? s : { loadingChannelId: channelId })),
  getThread: (threadId) => {
    for (const list of Object.values(get().threadsByChannel)) {
      const found = list.find((t) => t.id === threadId);
      if (found) return found;
    }
    return null;
  },
  reset: () => set(initialThreadState()),
}));
