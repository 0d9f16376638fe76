/**
 * A typed announcement that a lower layer makes and the layers above it answer, so the lower one
 * needs no import of them: the session says it is ending, the hub and the voice room react.
 *
 *   export const sessionEnding = createSignal<{ forced: boolean }>('session ending');
 *   const stop = sessionEnding.subscribe(async ({ forced }) => { ... });
 *   await sessionEnding.emit({ forced: false });
 *
 * Listeners run in the order they subscribed. A listener that returns a promise is awaited before the
 * next one runs; synchronous listeners all run before `emit` returns. A listener that throws or
 * rejects is logged and does not keep the others from running.
 */
export type SignalListener<T> = (value: T) => void | Promise<void>;

export interface Signal<T> {
  /** Returns the function that unsubscribes. */
  subscribe(listener: SignalListener<T>): () => void;
  emit(value: T): Promise<void>;
}

export function createSignal<T = void>(name: string): Signal<T> {
  const listeners: SignalListener<T>[] = [];
  const report = (error: unknown) => console.warn(`[${name}] a listener failed`, error);
  return {
    subscribe(listener) {
      listeners.push(listener);
      return () => {
        const index = listeners.indexOf(listener);
        if (index >= 0) listeners.splice(index, 1);
      };
    },
    async emit(value) {
      for (const listener of [...listeners]) {
        try {
          const outcome = listener(value);
          if (outcome instanceof Promise) await outcome;
        } catch (error) {
          report(error);
        }
      }
    },
  };
}
