import type { GifPage, GifQuery, GifResult } from './klipyClient';

export interface GifFeedState {
  results: GifResult[];
  page: number;
  hasNext: boolean;
  loading: boolean;
  error: unknown;
}

export const initialGifFeedState = (): GifFeedState => ({
  results: [],
  page: 1,
  hasNext: false,
  loading: false,
  error: null,
});

export interface GifFeed {
  getState(): GifFeedState;
  loadFirst(query: GifQuery): Promise<void>;
  loadMore(query: GifQuery): Promise<void>;
  subscribe(listener: () => void): () => void;
}

/**
 * Trending or search pages for the picker. Loads race freely; each gets a sequence number and
 * only the latest may set results, errors or the loading flag, so a slow old query never
 * overwrites the answer to the newer one.
 */
export function createGifFeed(load: (query: GifQuery, page: number) => Promise<GifPage>): GifFeed {
  let state = initialGifFeedState();
  let sequence = 0;
  const listeners = new Set<() => void>();
  const set = (patch: Partial<GifFeedState>) => {
    state = { ...state, ...patch };
    listeners.forEach((listener) => listener());
  };

  async function run(query: GifQuery, page: number, append: boolean) {
    const mine = ++sequence;
    set({ loading: true, error: null });
    try {
      const answer = await load(query, page);
      if (mine !== sequence) return;
      set({
        results: append ? [...state.results, ...answer.results] : answer.results,
        page: answer.page,
        hasNext: answer.hasNext,
        loading: false,
      });
    } catch (error) {
      if (mine !== sequence) return;
      set(append ? { error, loading: false } : { error, loading: false, results: [], hasNext: false });
    }
  }

  return {
    getState: () => state,
    loadFirst: (query) => run(query, 1, false),
    loadMore: (query) => run(query, state.page + 1, true),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
