import { createGifFeed } from './gifFeed';
import type { GifPage, GifQuery } from './klipyClient';

const gif = (id: string) => ({
  id,
  title: id,
  previewUrl: `${id}.webp`,
  fullUrl: `${id}.gif`,
  width: 1,
  height: 1,
  type: 'gif',
});

function deferredLoads() {
  const pending: Array<{ query: GifQuery; page: number; resolve(p: GifPage): void; reject(e: unknown): void }> = [];
  const load = (query: GifQuery, page: number) =>
    new Promise<GifPage>((resolve, reject) => pending.push({ query, page, resolve, reject }));
  return { pending, load };
}

describe('GIF feed', () => {
  it('drops the answer of an older query that arrives last', async () => {
    const { pending, load } = deferredLoads();
    const feed = createGifFeed(load);
    const old = feed.loadFirst({ kind: 'search', q: 'ca' });
    const latest = feed.loadFirst({ kind: 'search', q: 'cat' });
    pending[1]!.resolve({ results: [gif('cat')], page: 1, hasNext: true });
    await latest;
    pending[0]!.resolve({ results: [gif('car')], page: 1, hasNext: false });
    await old;
    expect(feed.getState()).toMatchObject({ results: [gif('cat')], hasNext: true, loading: false, error: null });
  });

  it('ignores a stale failure and keeps the newer results', async () => {
    const { pending, load } = deferredLoads();
    const feed = createGifFeed(load);
    const old = feed.loadFirst({ kind: 'trending' });
    const latest = feed.loadFirst({ kind: 'search', q: 'dog' });
    pending[1]!.resolve({ results: [gif('dog')], page: 1, hasNext: false });
    await latest;
    pending[0]!.reject(new Error('Klipy request failed (500)'));
    await old;
    expect(feed.getState()).toMatchObject({ results: [gif('dog')], error: null });
  });

  it('appends the next page and clears results when a first page fails', async () => {
    const { pending, load } = deferredLoads();
    const feed = createGifFeed(load);
    const first = feed.loadFirst({ kind: 'trending' });
    pending[0]!.resolve({ results: [gif('a')], page: 1, hasNext: true });
    await first;
    const more = feed.loadMore({ kind: 'trending' });
    expect(pending[1]!.page).toBe(2);
    pending[1]!.resolve({ results: [gif('b')], page: 2, hasNext: false });
    await more;
    expect(feed.getState().results.map((r) => r.id)).toEqual(['a', 'b']);

    const failing = feed.loadFirst({ kind: 'search', q: 'x' });
    pending[2]!.reject(new Error('Klipy request failed (429)'));
    await failing;
    expect(feed.getState()).toMatchObject({ results: [], loading: false });
  });
});
