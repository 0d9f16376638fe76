import { create } from '../store';
import type { StageState, VoiceUser } from '../api/types';

export interface StageStoreState {
  /** Channel id → stage state. */
  stateByChannel: Record<string, StageState>;
  loadingChannelId: string | null;
}

/** What a `StageStateChanged` event carries. */
export interface StageRealtimePayload {
  channelId: string;
  topic: string | null;
  speakers: VoiceUser[];
  raisedHands: VoiceUser[];
}

export interface StageActions {
  setState(state: StageState): void;
  applyRealtime(payload: StageRealtimePayload, ownUserId: string | null): void;
  setLoadingChannel(channelId: string | null): void;
  reset(): void;
}

export type StageStore = StageStoreState & StageActions;

/** The stored state with the pushed lists; the caller's own flags are recomputed when the own id is known. */
export function applyStageRealtime(
  stored: StageState,
  payload: StageRealtimePayload,
  ownUserId: string | null,
): StageState {
  const speakers = payload.speakers ?? [];
  const raisedHands = payload.raisedHands ?? [];
  const next: StageState = { ...stored, topic: payload.topic ?? null, speakers, raisedHands };
  if (ownUserId) {
    next.isSpeaker = speakers.some((p) => p.userId === ownUserId);
    next.hasRaisedHand = raisedHands.some((p) => p.userId === ownUserId);
  }
  return next;
}

export const initialStageState = (): StageStoreState => ({ stateByChannel: {}, loadingChannelId: null });

export const useStageStore = create<StageStore>()((set) => ({
  ...initialStageState(),

  setState: (state) => set((s) => ({ stateByChannel: { ...s.stateByChannel, [state.channelId]: state } })),
  // A stage that was never opened here has nothing to update.
  applyRealtime: (payload, ownUserId) =>
    set((s) => {
      const stored = s.stateByChannel[payload.channelId];
      if (!stored) return s;
      return {
        stateByChannel: { ...s.stateByChannel, [payload.channelId]: applyStageRealtime(stored, payload, ownUserId) },
      };
    }),
  setLoadingChannel: (channelId) =>
    set((s) => (s.loadingChannelId === channelId ? s : { loadingChannelId: channelId })),
  reset: () => set(initialStageState()),
}));
