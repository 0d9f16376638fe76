/**
 * The stored parts of a session: the tokens (credential store, see credentialStore.ts) and the
 * user record (web storage; it is not a secret). Writes to web storage never throw: a storage
 * that cannot be used leaves the session in memory for this page.
 */
import type { User } from './types';
import { deleteTokens, readToken, saveTokens } from './credentialStore';

const USER_KEY = 'user';
/** The voice room a reload should resume; it belongs to the session that joined it. */
const VOICE_RESUME_KEY = 'korvath.voice.resume';

function local(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function writeLocal(key: string, value: string | null): void {
  try {
    const storage = local();
    if (value === null) storage?.removeItem(key);
    else storage?.setItem(key, value);
  } catch (error) {
    console.warn(`[session] could not write ${key}`, error);
  }
}

/** Counts session replacements and removals, so a late refresh can tell it was overtaken. */
let epoch = 0;

export function sessionEpoch(): number {
  return epoch;
}

/** Writes the three session keys. */
export function writeSession(user: User, accessToken: string, refreshToken: string): void {
  epoch += 1;
  void saveTokens({ accessToken, refreshToken });
  writeStoredUser(user);
}

export function writeStoredUser(user: User): void {
  writeLocal(USER_KEY, JSON.stringify(user));
}

/** The stored user record, or null when missing or unreadable. */
export function readStoredUser(): Partial<User> | null {
  try {
    const raw = local()?.getItem(USER_KEY);
    if (!raw) return null;
    const parsed: unknown = JSON.parse(raw);
    return parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Partial<User>) : null;
  } catch {
    return null;
  }
}

export function readAccessToken(): string | null {
  return readToken('accessToken');
}

export function readRefreshToken(): string | null {
  return readToken('refreshToken');
}

/**
 * Removes the tokens, the user record and the voice resume record. The returned promise settles
 * when the credential store has dropped the tokens (await it before reloading the page).
 */
export function clearSession(): Promise<void> {
  epoch += 1;
  const tokensGone = deleteTokens();
  writeLocal(USER_KEY, null);
  try {
    window.sessionStorage.removeItem(VOICE_RESUME_KEY);
  } catch {
    // No session storage: nothing to remove.
  }
  return tokensGone;
}

/** The signed-in user's id as stored, or null. Hub handlers use it to spot the user's own events. */
export function getCurrentUserId(): string | null {
  const id = readStoredUser()?.id;
  return typeof id === 'string' && id !== '' ? id : null;
}
