import type { GifConfig } from '../../core/api/types';

export const GIF_PAGE_SIZE = 24;
export const KLIPY_UNAVAILABLE = 'klipy_unavailable';

export interface GifResult {
  id: string;
  title: string;
  previewUrl: string;
  fullUrl: string;
  width: number;
  height: number;
  type: string;
}

export interface GifPage {
  results: GifResult[];
  page: number;
  hasNext: boolean;
}

export interface BaseUrlPolicy {
  /** The provider's API host (from the build profile). */
  apiHost: string;
  /** Development builds also accept http(s) on loopback, for the local stand-in. */
  allowLoopback: boolean;
}

const LOOPBACK = new Set(['127.0.0.1', 'localhost', '[::1]']);

/**
 * The configured base URL, or null when it is not https on the provider's host: the key is
 * sent in the path, so it must never go anywhere else.
 */
export function trustedBaseUrl(baseUrl: string, policy: BaseUrlPolicy): string | null {
  let url: URL;
  try {
    url = new URL(baseUrl.replace(/\/+$/, ''));
  } catch {
    return null;
  }
  if (url.username || url.password || url.search || url.hash) return null;
  const host = url.hostname.toLowerCase();
  const provider = url.protocol === 'https:' && host === policy.apiHost && !url.port;
  const loopback =
    policy.allowLoopback && (url.protocol === 'http:' || url.protocol === 'https:') && LOOPBACK.has(host);
  if (!provider && !loopback) return null;
  return url.href.replace(/\/+$/, '');
}

type Rendition = { url?: unknown; width?: unknown; height?: unknown } | undefined;
type Renditions = Partial<Record<'hd' | 'md' | 'sm' | 'xs', Partial<Record<'gif' | 'webp', Rendition>>>>;

const PREVIEW_ORDER = [
  ['sm', 'webp'],
  ['sm', 'gif'],
  ['xs', 'webp'],
  ['xs', 'gif'],
  ['md', 'webp'],
  ['md', 'gif'],
] as const;
const FULL_ORDER = [
  ['md', 'gif'],
  ['hd', 'gif'],
  ['sm', 'gif'],
] as const;

function pick(file: Renditions, order: ReadonlyArray<readonly [keyof Renditions, 'gif' | 'webp']>): Rendition {
  for (const [size, format] of order) {
    const rendition = file[size]?.[format];
    if (rendition && typeof rendition.url === 'string' && rendition.url) return rendition;
  }
  return undefined;
}

const dimension = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** One provider item as a result, or null when it lacks a preview or a full image. */
export function gifFromItem(item: unknown): GifResult | null {
  if (!item || typeof item !== 'object') return null;
  const raw = item as { id?: unknown; title?: unknown; type?: unknown; file?: Renditions };
  const file = raw.file ?? {};
  const preview = pick(file, PREVIEW_ORDER);
  const full = pick(file, FULL_ORDER);
  if (!preview || !full) return null;
  const fullUrl = full.url as string;
  return {
    id: raw.id !== undefined && raw.id !== null && raw.id !== '' ? String(raw.id) : fullUrl,
    title: typeof raw.title === 'string' ? raw.title : '',
    previewUrl: preview.url as string,
    fullUrl,
    width: dimension(full.width) || dimension(preview.width),
    height: dimension(full.height) || dimension(preview.height),
    type: typeof raw.type === 'string' && raw.type ? raw.type : 'gif',
  };
}

export function pageFromBody(body: unknown): GifPage {
  const data = (body as { data?: { data?: unknown; current_page?: unknown; has_next?: unknown } } | null)?.data;
  const items = Array.isArray(data?.data) ? data.data : [];
  return {
    results: items.map(gifFromItem).filter((r): r is GifResult => r !== null),
    page: typeof data?.current_page === 'number' ? data.current_page : 1,
    hasNext: data?.has_next === true,
  };
}

export type GifQuery = { kind: 'trending' } | { kind: 'search'; q: string };

export interface KlipyDeps {
  getConfig(): Promise<GifConfig | null>;
  policy: BaseUrlPolicy;
  fetch: typeof fetch;
}

/** The request URL; the key is one encoded path segment and every query value is set on its own. */
export function klipyUrl(config: GifConfig, base: string, query: GifQuery, page: number, locale: string): string {
  const path = query.kind === 'search' ? 'gifs/search' : 'gifs/trending';
  const url = new URL(`${base}/${encodeURIComponent(config.apiKey)}/${path}`);
  if (query.kind === 'search') url.searchParams.set('q', query.q);
  url.searchParams.set('page', String(page));
  url.searchParams.set('per_page', String(GIF_PAGE_SIZE));
  url.searchParams.set('locale', locale);
  url.searchParams.set('customer_id', config.customerId);
  return url.href;
}

/** Loads one page of trending or search results. Failures carry only the status, never the URL. */
export async function loadGifPage(deps: KlipyDeps, query: GifQuery, page: number, locale: string): Promise<GifPage> {
  let config: GifConfig | null;
  try {
    config = await deps.getConfig();
  } catch {
    config = null;
  }
  const base = config ? trustedBaseUrl(config.baseUrl, deps.policy) : null;
  if (!config || !base) throw new Error(KLIPY_UNAVAILABLE);
  const response = await deps.fetch(klipyUrl(config, base, query, page, locale), {
    credentials: 'omit',
    referrerPolicy: 'no-referrer',
  });
  if (!response.ok) throw new Error(`Klipy request failed (${response.status})`);
  return pageFromBody(await response.json());
}

export type GifErrorKind = 'unavailable' | 'rateLimited' | 'failed';

export function gifErrorKind(error: unknown): GifErrorKind {
  const text = error instanceof Error ? error.message : String(error);
  if (text === KLIPY_UNAVAILABLE) return 'unavailable';
  if (text.includes('(429)')) return 'rateLimited';
  return 'failed';
}

export const klipyLocale = (locale: string) => (locale === 'tr' ? 'tr_TR' : 'en_US');
