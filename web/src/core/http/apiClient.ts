import axios, { type AxiosError, type InternalAxiosRequestConfig } from 'axios';
import { endpoints } from '../config';
import { forceSignOut } from '../session/forcedSignOut';
import { getAccessToken, refreshSession } from '../session/tokenRefresh';

/** Access tokens attached to REST calls must stay valid at least this long. */
const REQUEST_TOKEN_MIN_VALIDITY_SECONDS = 45;

interface RetriableConfig extends InternalAxiosRequestConfig {
  /** Set once a request was resent after a 401; it is never resent twice. */
  _retriedAfterRefresh?: boolean;
}

/** The shared client for every REST call: bearer token, renewal on 401, sign-out on lost access. */
export const api = axios.create({
  baseURL: endpoints.restBase,
  headers: { 'Content-Type': 'application/json' },
});

api.interceptors.request.use(async (config) => {
  const token = await getAccessToken({ minValiditySeconds: REQUEST_TOKEN_MIN_VALIDITY_SECONDS });
  if (token) config.headers.set('Authorization', `Bearer ${token}`);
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
    const session = await refreshSession({ restartRealtime: true });
    if (session) {
      config.headers.set('Authorization', `Bearer ${session.accessToken}`);
      return api.request(config);
    }
    await forceSignOut();
    // The page is reloading; the caller is left waiting rather than shown a failure.
    return new Promise<never>(() => undefined);
  }

  if (status === 403 && isPlatformWideLoss(failure.response?.data)) {
    await forceSignOut();
  }
  throw error;
});
