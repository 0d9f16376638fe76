import type { LinkPreviewRecord } from './messageExtras.js';

/**
 * Link previews come only from this fixed set of pages that the service serves itself on
 * loopback. The service never fetches an address it is handed, so a message cannot make it
 * reach anything else.
 */
export interface TestPage {
  title: string;
  description: string;
  siteName: string;
}

export const TEST_PAGES: Readonly<Record<string, TestPage>> = {
  'release-notes': {
    title: 'Korvath 0.2 release notes',
    description: 'Threads, polls and a faster timeline. Everything that changed since the last build.',
    siteName: 'Korvath Blog',
  },
  'style-guide': {
    title: 'Writing a good bug report',
    description: 'Steps to reproduce, what you expected, what happened instead.',
    siteName: 'Korvath Docs',
  },
};

export const TEST_PAGE_PREFIX = '/test-pages/';

/** The preview of one of the service's own test pages, or null for any other address. */
export function testPagePreview(rawUrl: string, origin: string): LinkPreviewRecord | null {
  let url: URL;
  try {
    url = new URL(rawUrl);
  } catch {
    return null;
  }
  if (url.origin !== origin || !url.pathname.startsWith(TEST_PAGE_PREFIX)) return null;
  const slug = url.pathname.slice(TEST_PAGE_PREFIX.length);
  const page = Object.prototype.hasOwnProperty.call(TEST_PAGES, slug) ? TEST_PAGES[slug] : undefined;
  if (!page) return null;
  return {
    url: `${origin}${TEST_PAGE_PREFIX}${slug}`,
    title: page.title,
    description: page.description,
    siteName: page.siteName,
    imageUrl: null,
  };
}

/** The first link of a text that names a test page, as its preview. */
export function previewForContent(content: string, origin: string): LinkPreviewRecord | null {
  for (const match of content.matchAll(/https?:\/\/[^\s<]+/gi)) {
    const preview = testPagePreview(match[0].replace(/[.,!?;:)]+$/, ''), origin);
    if (preview) return preview;
  }
  return null;
}

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);

export function testPageHtml(page: TestPage): string {
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(page.title)}</title>` +
    `<meta property="og:title" content="${escapeHtml(page.title)}"><meta property="og:description" content="${escapeHtml(page.description)}">` +
    `<meta property="og:site_name" content="${escapeHtml(page.siteName)}"></head>` +
    `<body><h1>${escapeHtml(page.title)}</h1><p>${escapeHtml(page.description)}</p></body></html>`
  );
}
