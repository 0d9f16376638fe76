import type { IRetryPolicy, RetryContext } from '@microsoft/signalr';

/** Waits before each reconnect attempt after a transport loss; after the last one the connection closes. */
export const RECONNECT_DELAYS_MS: readonly number[] = [0, 1000, 3000, 5000, 10000];

/** The wait before the next attempt, or null when the attempts are used up. */
export function nextReconnectDelay(
  previousRetryCount: number,
  delays: readonly number[] = RECONNECT_DELAYS_MS,
): number | null {
  return previousRetryCount >= 0 && previousRetryCount < delays.length ? delays[previousRetryCount] : null;
}

export const reconnectPolicy: IRetryPolicy = {
  nextRetryDelayInMilliseconds: (context: RetryContext) => nextReconnectDelay(context.previousRetryCount),
};
