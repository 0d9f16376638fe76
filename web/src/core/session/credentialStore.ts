/**
 * Where the two session tokens live.
 *
 * They go to the platform's credentials: inside the desktop shell the operating system's credential
 * store, in a plain browser the page's memory. A desktop without a reachable credential store keeps
 * them in memory only as well: tokens are secrets and never touch web storage or files.
 *
 * Readers need the tokens synchronously (every outgoing request checks the expiry), so this module
 * keeps an in-memory mirror; writes update the mirror at once and reach the store in call order.
 */
import { platform, resetBrowserPlatformForTests } from '../platform';

export type TokenKey = 'accessToken' | 'refreshToken';
const TOKEN_KEYS: readonly TokenKey[] = ['accessToken', 'refreshToken'];

const mirror: Record<TokenKey, string | null> = { accessToken: null, refreshToken: null };

/** False once the credential store failed; from then on the tokens stay in memory. */
let credentialStoreUsable = true;
/** Keeps store writes in the order they were made (a delete must not overtake the set before it). */
let pendingWrites: Promise<void> = Promise.resolve();
/** Bumped by every write, so a slow initial load never overwrites a newer session. */
let writeGeneration = 0;

function normalise(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
}

function fallBackToMemory(reason: unknown): void {
  if (!credentialStoreUsable) return;
  credentialStoreUsable = false;
  console.warn('[session] credential store unavailable; the session is kept in memory only', reason);
}

/**
 * Runs a store write after the earlier ones. Deletions are tried even after the store failed once:
 * a token left behind by an earlier success would otherwise sign the user in again after a restart.
 */
function enqueue(write: () => Promise<unknown>, { evenAfterFailure = false } = {}): Promise<void> {
  pendingWrites = pendingWrites.then(async () => {
    if (!credentialStoreUsable && !evenAfterFailure) return;
    try {
      await write();
    } catch (reason) {
      if (evenAfterFailure && !credentialStoreUsable) return;
      fallBackToMemory(reason);
    }
  });
  return pendingWrites;
}

/** Reads the stored tokens into the mirror (once, at start). Never fails. */
export async function loadStoredTokens(): Promise<void> {
  if (!credentialStoreUsable) return;
  const generation = writeGeneration;
  try {
    const values = await Promise.all(TOKEN_KEYS.map((key) => platform.credentials.get(key)));
    if (generation !== writeGeneration) return;
    TOKEN_KEYS.forEach((key, i) => {
      mirror[key] = normalise(values[i]);
    });
  } catch (reason) {
    fallBackToMemory(reason);
  }
}

export function readToken(key: TokenKey): string | null {
  return mirror[key];
}

/** Stores both tokens; the returned promise settles when the credential store has them. */
export function saveTokens(tokens: Record<TokenKey, string>): Promise<void> {
  writeGeneration += 1;
  for (const key of TOKEN_KEYS) mirror[key] = normalise(tokens[key]);
  return enqueue(async () => {
    for (const key of TOKEN_KEYS) {
      const value = mirror[key];
      if (value === null) await platform.credentials.delete(key);
      else await platform.credentials.set(key, value);
    }
  });
}

/** Forgets both tokens here and in the credential store. */
export function deleteTokens(): Promise<void> {
  writeGeneration += 1;
  for (const key of TOKEN_KEYS) mirror[key] = null;
  return enqueue(
    async () => {
      await Promise.all(TOKEN_KEYS.map((key) => platform.credentials.delete(key)));
    },
    { evenAfterFailure: true },
  );
}

/** Settles when every write made so far has reached the credential store (or failed). */
export function whenTokensPersisted(): Promise<void> {
  return pendingWrites;
}

/** Test hook: back to a fresh page's state. */
export function resetCredentialStoreForTests(): void {
  mirror.accessToken = null;
  mirror.refreshToken = null;
  credentialStoreUsable = true;
  pendingWrites = Promise.resolve();
  writeGeneration = 0;
  resetBrowserPlatformForTests();
}
