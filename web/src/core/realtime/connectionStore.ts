import { create } from '../store';

export type ConnectionStatus = 'disconnected' | 'connecting' | 'connected' | 'error';

/** Someone typing in a channel, thread or conversation (for a conversation `channelId` holds its id). */
export interface TypingEntry {
  channelId: string;
  userId: string;
  username: string;
  displayName: string;
}

export interface ConnectionFields {
  /** State of the hub connection; drives the connection banner. */
  status: ConnectionStatus;
  /** True once `status` was `connected`; only `reset` clears it (the banner tells "lost" from "not yet"). */
  hasConnectedOnce: boolean;
  /** Last measured hub round trip in whole milliseconds. */
  latencyMs: number | null;
  /** Channel or conversation id → the people shown typing there. */
  typing: Record<string, readonly TypingEntry[]>;
}

export interface ConnectionActions {
  setStatus(status: ConnectionStatus): void;
  setLatency(latencyMs: number | null): void;
  /** Replaces that user's entry in the scope (the newest one goes last). */
  setTyping(scopeId: string, entry: TypingEntry): void;
  clearTyping(scopeId: string, userId: string): void;
  reset(): void;
}

export type ConnectionState = ConnectionFields & ConnectionActions;

export const initialConnectionState = (): ConnectionFields => ({
  status: 'disconnected',
  hasConnectedOnce: false,
  latencyMs: null,
  typing: {},
});

export const useConnectionStore = create<ConnectionState>()((set) => ({
  ...initialConnectionState(),

  setStatus: (status) =>
    set((s) => {
      const hasConnectedOnce = s.hasConnectedOnce || status === 'connected';
      return s.status === status && s.hasConnectedOnce === hasConnectedOnce ? s : { status, hasConnectedOnce };
    }),
  setLatency: (latencyMs) => set((s) => (s.latencyMs === latencyMs ? s : { latencyMs })),
  setTyping: (scopeId, entry) =>
    set((s) => {
      const others = (s.typing[scopeId] ?? []).filter((e) => e.userId !== entry.userId);
      return { typing: { ...s.typing, [scopeId]: [...others, entry] } };
    }),
  clearTyping: (scopeId, userId) =>
    set((s) => {
      const current = s.typing[scopeId];
      if (!current?.some((e) => e.userId === userId)) return s;
      const rest = current.filter((e) => e.userId !== userId);
      const typing = { ...s.typing };
      if (rest.length) typing[scopeId] = rest;
      else delete typing[scopeId];
      return { typing };
    }),
  reset: () => set(initialConnectionState()),
}));

const NOBODY: readonly TypingEntry[] = [];
export const selectTyping =
  (scopeId: string | null) =>
  (state: ConnectionFields): readonly TypingEntry[] =>
    (scopeId && state.typing[scopeId]) || NOBODY;
export const selectConnectionStatus = (state: ConnectionFields): ConnectionStatus => state.status;
export const selectLatency = (state: ConnectionFields): number | null => state.latencyMs;
