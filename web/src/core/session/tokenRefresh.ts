/**
 * Access tokens for callers, and the one shared refresh behind them. Any number of callers that
 * need a fresh token at once wait for a single `/auth/refresh` call.
 */
import axios from 'axios';
import { plainHttp } from '../http/plainHttp';
import { storeSession } from './authStore';
import { forceSignOut } from './forcedSignOut';
import { isTokenExpiring } from './jwt';
import { sessionRenewed } from './sessionEvents';
import { readAccessToken, readRefreshToken, sessionEpoch } from './sessionPersistence';
import { isAuthResponse, type AuthResponse } from './types';

let runningRefresh: Promise<AuthResponse | null> | null = null;
/** Set by any caller of the running refresh that wants the hub restarted; read once at its end. */
let realtimeRestartRequested = false;
/** Set by any caller of the running refresh that lets a refusal end the session; read once at its end. */
let signOutOnRefusal = false;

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
    signOutOnRefusal = false;
    if (restart) await sessionRenewed.emit();
    return data;
  } catch (error) {
    realtimeRestartRequested = false;
    const signOut = signOutOnRefusal;
    signOutOnRefusal = false;
    // The service refused the token: the session is over. Staying in the signed-in view would leave
    // every later call failing. A session replaced meanwhile is not this one's.
    if (signOut && isRefusal(error) && sessionEpoch() === startedIn) void forceSignOut({ sessionEnded: true });
    // Otherwise (no answer, a failing service) the stored tokens stay and the caller decides.
    return null;
  }
}

/** An answer that says no to the token itself, rather than a service that could not answer. */
function isRefusal(error: unknown): boolean {
  const status = axios.isAxiosError(error) ? error.response?.status : undefined;
  return status === 401 || status === 403;
}

export interface RefreshOptions {
  /** Restart the hub when the refresh succeeds. */
  restartRealtime?: boolean;
  /**
   * A refusal of the token does not sign out for this caller (a call made on the side); it still
   * does when another caller of the same refresh did not ask for this.
   */
  keepSessionOnRefusal?: boolean;
}

/**
 * Exchanges the refresh token for a new session; resolves to null when that is not possible. When
 * the service refuses the token, the session is ended with a forced sign-out.
 */
export function refreshSession({
  restartRealtime: restart = false,
  keepSessionOnRefusal = false,
}: RefreshOptions = {}): Promise<AuthResponse | null> {
  const refreshToken = readRefreshToken();
  if (!refreshToken) return Promise.resolve(null);
  if (restart) realtimeRestartRequested = true;
  if (!keepSessionOnRefusal) signOutOnRefusal = true;
  if (runningRefresh) return runningRefresh;
  const refresh = runRefresh(refreshToken).finally(() => {
    if (runningRefresh === refresh) runningRefresh = null;
  });
  runningRefresh = refresh;
  return refresh;
}

export interface AccessTokenOptions extends Pick<RefreshOptions, 'keepSessionOnRefusal'> {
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
  keepSessionOnRefusal = false,
}: AccessTokenOptions = {}): Promise<string | null> {
  const token = readAccessToken();
  if (!token) return null;
  if (!forceRefresh && !isTokenExpiring(token, minValiditySeconds)) return token;
  const session = await refreshSession({ restartRealtime: restart, keepSessionOnRefusal });
  return session?.accessToken ?? null;
}

/** Test hook. */
export function resetTokenRefreshForTests(): void {
  runningRefresh = null;
  realtimeRestartRequested = false;
  signOutOnRefusal = false;
}
