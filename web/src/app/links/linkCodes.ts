/**
 * Handoff and invite codes that reach the app from outside: the entry page's query
 * (`?code=…&invite=…`) and `korvath:` deep links (`korvath://auth?code=…&invite=…`,
 * `korvath://invite/<code>`).
 */

export interface LinkCodes {
  /** One-time code of a sign-in done in the browser. */
  handoffCode: string | null;
  /** Invite to open (after the handoff when both are present). */
  inviteCode: string | null;
}

const NO_CODES: LinkCodes = { handoffCode: null, inviteCode: null };

export const ENTRY_QUERY_KEYS = ['code', 'invite'] as const;

/** A trimmed value, or null when missing or blank. */
function present(value: string | null | undefined): string | null {
  const trimmed = value?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
}

export function hasCodes(codes: LinkCodes): boolean {
  return codes.handoffCode !== null || codes.inviteCode !== null;
}

/** Codes from the entry page's query string. */
export function readEntryCodes(search: string): LinkCodes {
  const query = new URLSearchParams(search);
  return { handoffCode: present(query.get('code')), inviteCode: present(query.get('invite')) };
}

/** The address without the code parameters (the rest of the query and the fragment stay). */
export function withoutEntryCodes(href: string): string {
  const url = new URL(href);
  for (const key of ENTRY_QUERY_KEYS) url.searchParams.delete(key);
  return url.toString();
}

/**
 * Reads the host, path and query of a `korvath:` URL. Older engines (Chromium before its
 * standard non-special URL parsing, which includes the shell's) give such URLs no host at
 * all, so the part after the scheme is read with the generic authority rules instead.
 */
function authorityParts(url: URL): { host: string; pathname: string; searchParams: URLSearchParams } | null {
  const rest = url.href.slice(url.protocol.length);
  if (!rest.startsWith('//')) return null;
  try {
    const generic = new URL(`http:${rest}`);
    return { host: generic.hostname.toLowerCase(), pathname: generic.pathname, searchParams: generic.searchParams };
  } catch {
    return null;
  }
}

/** Codes of one deep link; anything but a `korvath:` link to `auth` or `invite` yields none. */
export function readDeepLinkCodes(link: string): LinkCodes {
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return NO_CODES;
  }
  if (url.protocol !== 'korvath:') return NO_CODES;
  const parts = authorityParts(url);
  if (!parts) return NO_CODES;
  if (parts.host === 'auth') {
    return {
      handoffCode: present(parts.searchParams.get('code')),
      inviteCode: present(parts.searchParams.get('invite')),
    };
  }
  if (parts.host === 'invite') {
    return { handoffCode: null, inviteCode: present(parts.pathname.replace(/^\/+/, '')) };
  }
  return NO_CODES;
}

/** Of several deep links (one open request), the first that carries a code wins. */
export function firstDeepLinkCodes(links: readonly unknown[] | null | undefined): LinkCodes {
  for (const link of links ?? []) {
    if (typeof link !== 'string') continue;
    const codes = readDeepLinkCodes(link);
    if (hasCodes(codes)) return codes;
  }
  return NO_CODES;
}
