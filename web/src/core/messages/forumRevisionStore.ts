import { create } from '../store';

export interface ForumRevisionState {
  /** Forum channel id → revision (absent = 0); a list view reloads its posts when it changes. */
  revisionByChannel: Record<string, number>;
}

export interface ForumRevisionActions {
  bumpChannel(channelId: string): void;
  reset(): void;
}

export const useForumRevisionStore = create<ForumRevisionState & ForumRevisionActions>()((set) => ({
  revisionByChannel: {},
  bumpChannel: (channelId) =>
    set((s) => ({
      revisionByChannel: { ...s.revisionByChannel, [channelId]: (s.revisionByChannel[channelId] ?? 0) + 1 },
    })),
  reset: () => set({ revisionByChannel: {} }),
}));

export const selectForumRevision =
  (channelId: string) =>
  (state: ForumRevisionState): number =>
    state.revisionByChannel[channelId] ?? 0;
