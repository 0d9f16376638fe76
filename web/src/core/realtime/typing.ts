import { realTimers, type Timers } from './latency';
import type { TypingEntry } from './connectionStore';

/** How long a typing indicator stays after the last event from that person in that place. */
export const TYPING_DISPLAY_MS = 3000;
/** Composers announce typing at most this often. */
export const TYPING_SEND_INTERVAL_MS = 2000;

export interface TypingDisplayTarget {
  setTyping(scopeId: string, entry: TypingEntry): void;
  clearTyping(scopeId: string, userId: string): void;
}

export interface TypingIndicators {
  /** Shows the entry and (re)starts its 3 s clear timer. */
  show(scopeId: string, entry: TypingEntry): void;
  /** Cancels every pending clear timer. */
  cancelAll(): void;
}

/** Received typing events: each new event from the same person in the same place extends the display. */
export function createTypingIndicators(
  target: () => TypingDisplayTarget,
  timers: Timers = realTimers,
): TypingIndicators {
  const clearTimers = new Map<string, unknown>();
  return {
    show(scopeId, entry) {
      target().setTyping(scopeId, entry);
      const key = `${scopeId}:${entry.userId}`;
      const previous = clearTimers.get(key);
      if (previous !== undefined) timers.clearTimeout(previous);
      clearTimers.set(
        key,
        timers.setTimeout(() => {
          clearTimers.delete(key);
          target().clearTyping(scopeId, entry.userId);
        }, TYPING_DISPLAY_MS),
      );
    },
    cancelAll() {
      for (const handle of clearTimers.values()) timers.clearTimeout(handle);
      clearTimers.clear();
    },
  };
}

/**
 * For one composer: `notify` on every input; the announcement goes out at most once per 2 s.
 * A failed announcement is not retried (the next input after the interval tries again).
 */
export function createTypingThrottle(
  announce: () => Promise<unknown>,
  now: () => number = () => Date.now(),
  intervalMs = TYPING_SEND_INTERVAL_MS,
): () => void {
  let lastSentAt = -Infinity;
  return () => {
    const at = now();
    if (at - lastSentAt < intervalMs) return;
    lastSentAt = at;
    announce().catch(() => undefined);
  };
}
