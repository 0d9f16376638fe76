/**
 * Folding the newest page, fetched after the connection was down, into a list that was open the
 * whole time. Messages sent meanwhile come in, edits replace the held copies, messages deleted
 * meanwhile (held, inside the page's time span, but missing from it) go, and the older history the
 * user had already scrolled through stays.
 */

interface Timed {
  id: string;
  createdAt: string;
}

export interface MergedList<M> {
  messages: M[];
  /** Paging comes from the page when the held history could not be kept. */
  pagingFromPage: boolean;
}

const timeOf = (m: Timed) => Date.parse(m.createdAt) || 0;

export function mergeNewestPage<M extends Timed>(
  held: readonly M[],
  page: readonly M[],
  pageHasMore: boolean,
): MergedList<M> {
  if (page.length === 0) {
    // An empty newest page with nothing older means the history is now empty.
    return pageHasMore ? { messages: [...held], pagingFromPage: false } : { messages: [], pagingFromPage: true };
  }
  const pageIds = new Set(page.map((m) => m.id));
  const overlaps = held.some((m) => pageIds.has(m.id));
  const start = timeOf(page[0]);
  const end = timeOf(page[page.length - 1]);
  // More than a page arrived while away: the held list would leave a gap, so the page replaces it.
  if (!overlaps && pageHasMore && held.some((m) => timeOf(m) < start)) {
    return { messages: [...page, ...held.filter((m) => timeOf(m) > end)], pagingFromPage: true };
  }
  const kept = held.filter((m) => {
    if (pageIds.has(m.id)) return false;
    const at = timeOf(m);
    return at <= start || at >= end;
  });
  const older = kept.filter((m) => timeOf(m) <= start);
  const newer = kept.filter((m) => timeOf(m) > start);
  const merged = [...older, ...page, ...newer].sort((a, b) => timeOf(a) - timeOf(b));
  return { messages: merged, pagingFromPage: older.length === 0 };
}
