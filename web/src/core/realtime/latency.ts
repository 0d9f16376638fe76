/** Pause between the end of one latency measurement and the start of the next. */
export const LATENCY_INTERVAL_MS = 20000;

export interface Timers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const realTimers: Timers = {
  setTimeout: (callback, ms) => globalThis.setTimeout(callback, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** Whole milliseconds from `startedAt` to `endedAt`, never below 0. */
export function roundTripMs(startedAt: number, endedAt: number): number {
  return Math.max(0, Math.round(endedAt - startedAt));
}

export interface LatencyProbeDeps {
  /** Whether the connection is up. */
  isConnected(): boolean;
  /** Invokes the hub's `Ping`; only its arrival is timed. */
  ping(): Promise<unknown>;
  /** Receives each measurement; null when the connection is down or the ping failed. */
  report(latencyMs: number | null): void;
  now?: () => number;
  timers?: Timers;
}

export interface LatencyProbe {
  /** Cancels a pending measurement, measures now, then keeps measuring every 20 s. */
  restart(): Promise<void>;
  cancel(): void;
}

/**
 * A chain of one-shot timers rather than an interval: a slow answer never piles measurements on top
 * of each other, and `cancel` stops the chain even while a ping is on the wire.
 */
export function createLatencyProbe({
  isConnected,
  ping,
  report,
  now = () => performance.now(),
  timers = realTimers,
}: LatencyProbeDeps): LatencyProbe {
  let pending: unknown = null;
  let chain = 0;

  const cancel = () => {
    chain += 1;
    if (pending !== null) timers.clearTimeout(pending);
    pending = null;
  };

  const measure = async () => {
    if (!isConnected()) {
      report(null);
      return;
    }
    const startedAt = now();
    try {
      await ping();
      report(roundTripMs(startedAt, now()));
    } catch {
      report(null);
    }
  };

  const restart = async () => {
    cancel();
    const mine = chain;
    await measure();
    if (mine !== chain) return;
    pending = timers.setTimeout(() => {
      pending = null;
      void restart();
    }, LATENCY_INTERVAL_MS);
  };

  return { restart, cancel };
}
