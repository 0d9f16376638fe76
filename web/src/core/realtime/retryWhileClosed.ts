import { useConnectionStore, type ConnectionStatus } from './connectionStore';

/** While the hub stays closed, a new connection is tried this often. */
export const CLOSED_RETRY_INTERVAL_MS = 30_000;

const isClosed = (status: ConnectionStatus) => status === 'disconnected' || status === 'error';

export interface RetryWhileClosedOptions {
  /** Starts a connection (a start after an earlier connection resyncs what the hub missed). */
  start(): Promise<void>;
  /** Whether there is a session to connect for. */
  isSignedIn(): boolean;
}

/**
 * The automatic reconnect gives up after about 19 s; a longer outage would otherwise leave the
 * hub closed until the user presses "Reconnect". While signed in and closed, try again when the
 * browser says it is back online, when the window regains focus, and every 30 s. Returns the
 * function that stops this.
 */
export function retryWhileClosed({ start, isSignedIn }: RetryWhileClosedOptions): () => void {
  let timer: ReturnType<typeof setInterval> | null = null;
  const attempt = () => {
    if (!isSignedIn() || !isClosed(useConnectionStore.getState().status)) return;
    start().catch((error: unknown) => console.warn('[signalr] reconnect attempt failed', error));
  };
  const follow = (status: ConnectionStatus) => {
    if (isClosed(status)) timer ??= setInterval(attempt, CLOSED_RETRY_INTERVAL_MS);
    else if (timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  };
  follow(useConnectionStore.getState().status);
  const unsubscribe = useConnectionStore.subscribe((state, previous) => {
    if (state.status !== previous.status) follow(state.status);
  });
  window.addEventListener('online', attempt);
  window.addEventListener('focus', attempt);
  return () => {
    unsubscribe();
    window.removeEventListener('online', attempt);
    window.removeEventListener('focus', attempt);
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
}
