import { embedFileName, formatFileSize, isMediaEmbed, isTrustedMediaUrl } from './mediaRules';
import { endpoints } from '../../core/config';

const preview = (extra: Record<string, string | null>) => ({
  url: null,
  title: null,
  description: null,
  siteName: null,
  imageUrl: null,
  ...extra,
});

describe('media rules', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1048576, '1.0 MB'],
    [5 * 1048576 + 104858, '5.1 MB'],
  ])('size %i reads %s', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it("loads remote media only from the GIF host and the product's own host", () => {
    expect(isTrustedMediaUrl('https://static.klipy.com/a.gif')).toBe(true);
    expect(isTrustedMediaUrl(`${endpoints.apiHost}/storage/x.png`)).toBe(true);
    expect(isTrustedMediaUrl('https://tracker.example/pixel.png')).toBe(false);
    expect(isTrustedMediaUrl('javascript:alert(1)')).toBe(false);
    expect(isTrustedMediaUrl('data:image/png;base64,AAAA')).toBe(false);
  });

  it('takes the GIF media host from the build profile', async () => {
    vi.resetModules();
    vi.doMock('../../core/config', async (original) => {
      const actual = await original<typeof import('../../core/config')>();
      return { ...actual, endpoints: { ...actual.endpoints, gifMediaHost: 'media.gifs.test' } };
    });
    try {
      const rules = await import('./mediaRules');
      expect(rules.isTrustedMediaUrl('https://media.gifs.test/a.gif')).toBe(true);
      expect(rules.isTrustedMediaUrl('http://media.gifs.test/a.gif')).toBe(false);
      expect(rules.isTrustedMediaUrl('https://static.klipy.com/a.gif')).toBe(false);
    } finally {
      vi.doUnmock('../../core/config');
    }
  });

  it('shows a preview as the image itself only for GIFs and direct images from trusted hosts', () => {
    const gif = 'https://static.klipy.com/x/cat.gif';
    expect(isMediaEmbed(preview({ siteName: 'KLIPY', imageUrl: gif, url: 'https://klipy.com/gifs/cat' }))).toBe(true);
    expect(isMediaEmbed(preview({ url: gif, imageUrl: gif }))).toBe(true);
    // A sender can name any site and image: from elsewhere it stays a text card.
    expect(isMediaEmbed(preview({ siteName: 'KLIPY', imageUrl: 'https://evil.test/x.gif' }))).toBe(false);
    expect(isMediaEmbed(preview({ siteName: 'Blog', imageUrl: gif, url: 'https://blog.test' }))).toBe(false);
  });

  it.each([
    ['https://static.klipy.com/a/b/party.gif', 'Party', 'party.gif'],
    ['https://static.klipy.com/a/b/party', 'Big party!', 'Big_party_.png'],
    ['https://static.klipy.com/a/b/gif', null, 'media.png'],
  ])('names a saved embed from %s', (url, title, name) => {
    expect(embedFileName(url, title)).toBe(name);
  });
});
