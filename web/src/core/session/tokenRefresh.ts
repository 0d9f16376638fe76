/**
 * Access tokens for callers, and the one shared refresh behind them. Any number of callers that
 * need a fresh token at once wait for a single `/auth/refresh` call.
 */
import { plainHttp } from '../http/plainHttp';
import { storeSession } from './authStore';
import { isTokenExpiring } from './jwt';
import { sessionRenewed } from './sessionEvents';
import { readAccessToken, readRefreshToken, sessionEpoch } from './sessionPersistence';
import { isAuthResponse, type AuthResponse } from './types';

let runningRefresh: Promise<AuthResponse | null> | null = null;
/** Set by any caller of the running refresh that wants the hub restarted; read once at its end. */
let realtimeRestartRequested = false;

async function runRefresh(refreshToken: string): Promise<AuthResponse | null> {
  const startedIn = sessionEpoch();
  try {
    const { data } = await plainHttp.post<unknown>('/auth/refresh', { token: refreshToken });
    if (!isAuthResponse(data)) throw new Error('refresh answer without a session');
    // A sign-out or a new sign-in while the call ran wins over its answer.
    if (sessionEpoch() !== startedIn) throw new Error('session changed during refresh');
    storeSession(data);
    const restart = realtimeRestartRequested;
    realtimeRestartRequested = false;
    if (restart) await sessionRenewed.emit();
    return data;
  } catch {
    // The stored tokens stay; the caller decides what a failed refresh means.
    realtimeRestartRequested = false;
    return null;
  }
}

/** Exchanges the refresh token for a new session; resolves to null when that is not possible. */
export function refreshSession({ restartRealtime: restart = false } = {}): Promise<AuthResponse | null> {
  const refreshToken = readRefreshToken();
  if (!refreshToken) return Promise.resolve(null);
  if (restart) realtimeRestartRequested = true;
  if (runningRefresh) return runningRefresh;
  const refresh = runRefresh(refreshToken).finally(() => {
    if (runningRefresh === refresh) runningRefresh = null;
  });
  runningRefresh = refresh;
  return refresh;
}

export interface AccessTokenOptions {
  /** Renew even when the stored token is still valid. */
  forceRefresh?: boolean;
  /** The token must stay valid at least this long, else it is renewed first. */
  minValiditySeconds?: number;
  /** Restart the hub when a refresh happens. */
  restartRealtime?: boolean;
}

/** A usable access token, or null when there is none (no refresh is tried without a stored token). */
export async function getAccessToken({
  forceRefresh = false,
  minValiditySeconds = 60,
  restartRealtime: restart = false,
}: AccessTokenOptions = {}): Promise<string | null> {
  const token = readAccessToken();
  if (!token) return null;
  if (!forceRefresh && !isTokenExpiring(token, minValiditySeconds)) return token;
  const session = await refreshSession({ restartRealtime: restart });
  return session?.accessToken ?? null;
}

/** Test hook. */
export function resetTokenRefreshForTests(): void {
  runningRefresh = null;
  realtimeRestartRequested = false;
}
