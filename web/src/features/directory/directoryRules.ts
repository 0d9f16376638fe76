import type { DirectoryListing } from '../../core/api/types';

/** The end of the wait before the server may apply again; null when nothing holds it back now. */
export function resubmitLockedUntil(listing: DirectoryListing | null, now: number): Date | null {
  const until = listing?.canResubmitAt ? Date.parse(listing.canResubmitAt) : NaN;
  return Number.isFinite(until) && until > now ? new Date(until) : null;
}

/** The first letter of a name, upper-cased, for a server without an icon. */
export const nameInitial = (name: string): string => Array.from(name.trim())[0]?.toLocaleUpperCase() ?? '?';
