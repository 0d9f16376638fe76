import axios, { type AxiosError, type InternalAxiosRequestConfig } from 'axios';
import { endpoints } from '../config';
import { forceSignOut } from '../session/forcedSignOut';
import { getAccessToken, refreshSession } from '../session/tokenRefresh';

/** Access tokens attached to REST calls must stay valid at least this long, unless a call says otherwise. */
const REQUEST_TOKEN_MIN_VALIDITY_SECONDS = 45;

declare module 'axios' {
  interface AxiosRequestConfig {
    /** The token must stay valid at least this long, else it is renewed first. */
    tokenMinValiditySeconds?: number;
    /** Send nothing without a session: the call fails with `NoSessionError`. */
    requireSession?: boolean;
    /**
     * A 401 that a refresh cannot mend fails the call and leaves the session alone, for calls made on
     * the side (a queued voice leave) that must never be what signs someone out.
     */
    keepSessionOnUnauthorized?: boolean;
    /** Whether a refresh this call causes restarts the hub (default: it does). */
    restartRealtimeOnRefresh?: boolean;
  }
}

/** A call that needs a session was made without one; nothing was sent. */
export class NoSessionError extends Error {
  constructor() {
    super('no session to send the call with');
    this.name = 'NoSessionError';
  }
}

interface RetriableConfig extends InternalAxiosRequestConfig {
  /** Set once a request was resent after a 401; it is never resent twice. */
  _retriedAfterRefresh?: boolean;
}

/**
 * The one client for every call to the chat service: bearer token, renewal on 401, sign-out on lost
 * access. Relative URLs only, so the token never leaves the service.
 */
export const api = axios.create({
  baseURL: endpoints.restBase,
  // An absolute URL is read as a path under the base: the bearer token goes nowhere else.
  allowAbsoluteUrls: false,
  headers: { 'Content-Type': 'application/json' },
});

api.interceptors.request.use(async (config) => {
  const token = await getAccessToken({
    minValiditySeconds: config.tokenMinValiditySeconds ?? REQUEST_TOKEN_MIN_VALIDITY_SECONDS,
    keepSessionOnRefusal: config.keepSessionOnUnauthorized,
  });
  if (token) config.headers.set('Authorization', `Bearer ${token}`);
  else if (config.requireSession) throw new NoSessionError();
  return config;
});

/** The service's words for an account shut out of the whole platform (Turkish and English). */
function isPlatformWideLoss(body: unknown): boolean {
  const message = (body as { message?: unknown } | null | undefined)?.message;
  return typeof message === 'string' && (message.includes('platform genelinde') || message.includes('platform-wide'));
}

api.interceptors.response.use(undefined, async (error: unknown) => {
  if (!axios.isAxiosError(error) || !error.config) throw error;
  const failure = error as AxiosError;
  const config = failure.config as RetriableConfig;
  const status = failure.response?.status;

  // Only a request that carried a session can have lost it: a 401 on a signed-out call (a sign-in
  // with a wrong password) is the caller's answer, not a reason to reload the page.
  const carriedSession = Boolean(config.headers?.get?.('Authorization'));
  if (
    status === 401 &&
    carriedSession &&
    !config._retriedAfterRefresh &&
    !(config.url ?? '').includes('/auth/refresh')
  ) {
    config._retriedAfterRefresh = true;
    const session = await refreshSession({
      restartRealtime: config.restartRealtimeOnRefresh ?? true,
      keepSessionOnRefusal: config.keepSessionOnUnauthorized,
    });
    if (session) {
      config.headers.set('Authorization', `Bearer ${session.accessToken}`);
      return api.request(config);
    }
    if (config.keepSessionOnUnauthorized) throw error;
    await forceSignOut();
    // The page is reloading; the caller is left waiting rather than shown a failure.
    return new Promise<never>(() => undefined);
  }

  if (status === 403 && isPlatformWideLoss(failure.response?.data)) {
    await forceSignOut();
  }
  throw error;
});
