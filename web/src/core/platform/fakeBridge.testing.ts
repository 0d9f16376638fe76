import type { KorvathBridge } from './types';

type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  /** Every invoke, in order. */
  calls: Array<{ command: string; args: Record<string, unknown> }>;
  /** Sets what a command answers (a thrown error becomes a rejection with its message). */
  handle(command: string, handler: Handler): void;
  /** Delivers an event to every current listener. */
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  /** Makes `listen` wait until `releaseListens` is called (for late-subscription cases). */
  holdListens(): void;
  releaseListens(): void;
  uninstall(): void;
}

/**
 * Installs a stand-in for the shell's bridge on `window` for tests. Unknown commands
 * reject the way the shell does.
 */
export function installFakeBridge(): FakeBridge {
  const handlers = new Map<string, Handler>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const calls: FakeBridge['calls'] = [];
  let held: Array<() => void> | null = null;

  const bridge: KorvathBridge = Object.freeze({
    version: 1,
    invoke: async (command: string, args?: object) => {
      const callArgs = (args ?? {}) as Record<string, unknown>;
      calls.push({ command, args: callArgs });
      const handler = handlers.get(command);
      if (!handler) throw `unknown command: ${command}`;
      try {
        return await handler(callArgs);
      } catch (err) {
        throw err instanceof Error ? err.message : err;
      }
    },
    listen: (event: string, handler: (payload: unknown) => void) =>
      new Promise<() => void>((resolve) => {
        const subscribe = () => {
          const set = listeners.get(event) ?? new Set();
          listeners.set(event, set);
          set.add(handler);
          resolve(() => set.delete(handler));
        };
        if (held) held.push(subscribe);
        else subscribe();
      }),
  });
  window.__KORVATH_BRIDGE__ = bridge;

  return {
    calls,
    handle: (command, handler) => void handlers.set(command, handler),
    emit: (event, payload) => listeners.get(event)?.forEach((listener) => listener(payload)),
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    holdListens: () => {
      held = [];
    },
    releaseListens: () => {
      const pending = held ?? [];
      held = null;
      pending.forEach((subscribe) => subscribe());
    },
    uninstall: () => {
      if (window.__KORVATH_BRIDGE__ === bridge) delete window.__KORVATH_BRIDGE__;
    },
  };
}
