/** How many members render first, and how many each step adds. */
export const FIRST_RENDERED_MEMBERS = 120;
export const RENDER_STEP = 80;
/** Distance from the bottom that asks for the next step. */
export const NEAR_BOTTOM_PX = 240;
/** A list this little taller than its viewport keeps filling itself. */
export const FILL_SLACK_PX = 48;

export interface PagingInput {
  rendered: number;
  loaded: number;
  hasNextPage: boolean;
  loading: boolean;
}

/** What the next step does: render more of what is loaded, fetch the next page, or nothing. */
export type PagingStep = { kind: 'render'; rendered: number } | { kind: 'fetch' } | { kind: 'none' };

export function nextPagingStep({ rendered, loaded, hasNextPage, loading }: PagingInput): PagingStep {
  if (rendered < loaded) return { kind: 'render', rendered: Math.min(loaded, rendered + RENDER_STEP) };
  if (hasNextPage && !loading) return { kind: 'fetch' };
  return { kind: 'none' };
}

/** The label of the button under the list, or null when nothing more exists. */
export function pagingButton({
  rendered,
  loaded,
  hasNextPage,
  loading,
}: PagingInput): 'loading' | 'render' | 'fetch' | null {
  if (loading) return 'loading';
  if (rendered < loaded) return 'render';
  return hasNextPage ? 'fetch' : null;
}

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export const isNearBottom = ({ scrollTop, scrollHeight, clientHeight }: ScrollMetrics): boolean =>
  scrollHeight - scrollTop - clientHeight <= NEAR_BOTTOM_PX;

/** The list does not fill its viewport (plus slack), so it keeps stepping by itself. */
export const needsFilling = ({ scrollHeight, clientHeight }: ScrollMetrics): boolean =>
  scrollHeight <= clientHeight + FILL_SLACK_PX;
