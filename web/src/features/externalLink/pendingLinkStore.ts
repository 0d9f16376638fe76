import { create } from '../../core/store';

export interface PendingLink {
  url: string;
  /** The caller's title, trimmed; null when there is none. */
  title: string | null;
  /** Host name without a leading "www."; null when it cannot be read. */
  host: string | null;
}

interface PendingLinkState {
  /** The link waiting for the user's confirmation. */
  pendingLink: PendingLink | null;
  /** Shows the confirmation for a link; a second request replaces the first. */
  requestLinkOpen: (link: PendingLink) => void;
  clearPendingLink: () => void;
}

export const usePendingLinkStore = create<PendingLinkState>()((set, get) => ({
  pendingLink: null,
  requestLinkOpen: (link) => set({ pendingLink: link }),
  clearPendingLink: () => {
    if (get().pendingLink !== null) set({ pendingLink: null });
  },
}));

/** The URL parsed when it is a web (http or https) URL, else null. */
export function parseWebUrl(url: string): URL | null {
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed : null;
  } catch {
    return null;
  }
}

/** Builds the pending record for a web URL; any other URL (mailto:, javascript:, ...) yields null. */
export function describeLink(url: string, title?: string | null): PendingLink | null {
  const parsed = parseWebUrl(url);
  if (!parsed) return null;
  const trimmedTitle = title?.trim() ?? '';
  const host = parsed.hostname.replace(/^www\./i, '');
  return { url, title: trimmedTitle || null, host: host || null };
}

/**
 * What message views call when the user follows a link: web links go through the
 * confirmation dialog, anything else is ignored.
 */
export function requestLinkOpen(url: string, title?: string | null): void {
  const link = describeLink(url, title);
  if (link) usePendingLinkStore.getState().requestLinkOpen(link);
}
