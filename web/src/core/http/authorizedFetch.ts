import { endpoints } from '../config';
import { getAccessToken } from '../session/tokenRefresh';

export interface AuthorizedFetchOptions {
  /** The token must stay valid at least this long, else it is renewed first. */
  minValiditySeconds?: number;
  /** After a 401, force one refresh and send once more. */
  retryUnauthorized?: boolean;
  /** Restart the hub when that refresh happens. */
  restartRealtimeOnRefresh?: boolean;
}

/**
 * Resolves a path against the REST base. The bearer token goes only to the chat service: a full
 * URL elsewhere is refused.
 */
function restUrl(url: string): string {
  if (url.startsWith('/')) return `${endpoints.restBase}${url}`;
  if (url === endpoints.restBase || url.startsWith(`${endpoints.restBase}/`) || url.startsWith(`${endpoints.restBase}?`)) {
    return url;
  }
  throw new Error(`authorized fetch outside the REST base: ${url}`);
}

/**
 * A fetch with the session's bearer token, for calls made outside the views (presence write-back,
 * read receipts, refreshes after hub events). Resolves to undefined when no token can be had.
 */
export async function authorizedFetch(
  url: string,
  init: RequestInit = {},
  { minValiditySeconds = 60, retryUnauthorized = true, restartRealtimeOnRefresh = true }: AuthorizedFetchOptions = {},
): Promise<Response | undefined> {
  const target = restUrl(url);
  const token = await getAccessToken({ minValiditySeconds });
  if (!token) return undefined;

  const send = (bearer: string) => {
    const headers = new Headers(init.headers);
    headers.set('Authorization', `Bearer ${bearer}`);
    return fetch(target, { ...init, headers });
  };

  const response = await send(token);
  if (response.status !== 401 || !retryUnauthorized) return response;

  const renewed = await getAccessToken({
    forceRefresh: true,
    minValiditySeconds: 0,
    restartRealtime: restartRealtimeOnRefresh,
  });
  return renewed ? send(renewed) : response;
}
