import { gifErrorKind, gifFromItem, klipyUrl, loadGifPage, pageFromBody, trustedBaseUrl } from './klipyClient';

const policy = { apiHost: 'api.klipy.com', allowLoopback: false };
const config = { baseUrl: 'https://api.klipy.com/api/v1///', apiKey: 'k y/../x', customerId: 'c 1' };

describe('KLIPY base URL', () => {
  it.each<[string, boolean, string | null]>([
    ['https://api.klipy.com/api/v1/', false, 'https://api.klipy.com/api/v1'],
    ['http://api.klipy.com/api/v1', false, null],
    ['https://api.klipy.com.evil.test/api', false, null],
    ['https://evil.test/api', false, null],
    ['https://api.klipy.com:8443/api', false, null],
    ['https://user:pw@api.klipy.com/api', false, null],
    ['http://127.0.0.1:5290/api/v1', false, null],
    ['http://127.0.0.1:5290/api/v1', true, 'http://127.0.0.1:5290/api/v1'],
    ['not a url', true, null],
  ])('%s (loopback allowed: %s)', (base, allowLoopback, expected) => {
    expect(trustedBaseUrl(base, { ...policy, allowLoopback })).toBe(expected);
  });

  it('puts the encoded key in one path segment and each query value on its own', () => {
    const base = trustedBaseUrl(config.baseUrl, policy)!;
    const url = new URL(klipyUrl(config, base, { kind: 'search', q: 'cat&dog' }, 2, 'tr_TR'));
    expect(url.pathname).toBe('/api/v1/k%20y%2F..%2Fx/gifs/search');
    expect(Object.fromEntries(url.searchParams)).toEqual({
      q: 'cat&dog',
      page: '2',
      per_page: '24',
      locale: 'tr_TR',
      customer_id: 'c 1',
    });
  });
});

describe('KLIPY answers', () => {
  const rendition = (url: string, width = 10, height = 20) => ({ url, width, height });
  it('chooses the preview and full renditions by preference and skips incomplete items', () => {
    const page = pageFromBody({
      data: {
        current_page: 3,
        has_next: true,
        data: [
          {
            id: 7,
            title: 'Cat',
            file: {
              sm: { gif: rendition('sm.gif') },
              xs: { webp: rendition('xs.webp') },
              hd: { gif: rendition('hd.gif', 400, 300) },
            },
          },
          { id: 8, file: { md: { webp: rendition('md.webp') } } },
          { file: { md: { gif: rendition('md.gif', 0, 0) }, xs: { gif: rendition('xs.gif', 5, 6) } } },
        ],
      },
    });
    expect(page.page).toBe(3);
    expect(page.hasNext).toBe(true);
    expect(page.results).toEqual([
      { id: '7', title: 'Cat', previewUrl: 'sm.gif', fullUrl: 'hd.gif', width: 400, height: 300, type: 'gif' },
      { id: 'md.gif', title: '', previewUrl: 'xs.gif', fullUrl: 'md.gif', width: 5, height: 6, type: 'gif' },
    ]);
    expect(gifFromItem(null)).toBeNull();
  });

  it('reports a missing configuration without asking the provider', async () => {
    const fetchSpy = vi.fn();
    await expect(
      loadGifPage({ getConfig: async () => null, policy, fetch: fetchSpy }, { kind: 'trending' }, 1, 'en_US'),
    ).rejects.toThrow('klipy_unavailable');
    await expect(
      loadGifPage(
        { getConfig: async () => ({ ...config, baseUrl: 'https://evil.test' }), policy, fetch: fetchSpy },
        { kind: 'trending' },
        1,
        'en_US',
      ),
    ).rejects.toThrow('klipy_unavailable');
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('turns a refusal into a status text without the URL', async () => {
    const fetch429 = vi.fn(async () => new Response('{}', { status: 429 }));
    const error = await loadGifPage(
      { getConfig: async () => config, policy, fetch: fetch429 },
      { kind: 'trending' },
      1,
      'en_US',
    ).catch((e: Error) => e);
    expect((error as Error).message).toBe('Klipy request failed (429)');
    expect(gifErrorKind(error)).toBe('rateLimited');
    expect(gifErrorKind(new Error('Klipy request failed (500)'))).toBe('failed');
  });
});
