/**
 * Reading the expiry of an access token. The token is a JWT; only its `exp` claim matters here.
 * A token whose expiry cannot be read counts as never expiring: the service's 401 is then the
 * only signal to renew it.
 */

function decodeBase64Url(segment: string): string {
  const base64 = segment.replace(/-/g, '+').replace(/_/g, '/');
  const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
  const binary = atob(padded);
  // The claims are UTF-8 JSON; atob yields one char per byte.
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

/** The `exp` claim in seconds since the epoch, or null when it cannot be read. */
export function readTokenExpiry(token: string): number | null {
  const payload = token.split('.')[1];
  if (!payload) return null;
  try {
    const claims: unknown = JSON.parse(decodeBase64Url(payload));
    if (claims === null || typeof claims !== 'object') return null;
    const exp = (claims as { exp?: unknown }).exp;
    return typeof exp === 'number' && Number.isFinite(exp) ? exp : null;
  } catch {
    return null;
  }
}

/** True when the token stays valid for at most `minValiditySeconds` more seconds. */
export function isTokenExpiring(token: string, minValiditySeconds: number, nowMs: number = Date.now()): boolean {
  const exp = readTokenExpiry(token);
  if (exp === null) return false;
  return exp - nowMs / 1000 <= minValiditySeconds;
}
