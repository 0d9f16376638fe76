/**
 * One send at a time for a composer: text, command, sticker and GIF sends all pass through
 * here, so a second Enter (or a GIF click during an upload) is dropped, not queued.
 */
export interface SendGate {
  readonly busy: boolean;
  /** Runs `task` unless a send is running; resolves false when it was dropped. */
  run(task: () => Promise<void>): Promise<boolean>;
  subscribe(listener: () => void): () => void;
}

export function createSendGate(): SendGate {
  let running = 0;
  const listeners = new Set<() => void>();
  const notify = () => listeners.forEach((listener) => listener());
  return {
    get busy() {
      return running > 0;
    },
    async run(task) {
      if (running > 0) return false;
      running++;
      notify();
      try {
        await task();
      } finally {
        running--;
        notify();
      }
      return true;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
