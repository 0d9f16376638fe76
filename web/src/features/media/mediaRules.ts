import { endpoints } from '../../core/config';
import type { LinkPreview } from '../../core/api/types';

// Which remote media the timeline may load and save. Anything a sender controls (a preview's
// image, an arbitrary link) is only shown as text unless it points at a host we trust.

export const GIF_PROVIDER_SITE = 'KLIPY';

function parsedWebUrl(url: string | null | undefined): URL | null {
  if (!url) return null;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed : null;
  } catch {
    return null;
  }
}

const ownHosts = (): string[] => {
  const hosts = [endpoints.apiHost, endpoints.webOrigin]
    .map((u) => parsedWebUrl(u)?.host)
    .filter((h): h is string => !!h);
  return [...new Set(hosts)];
};

export const isGifMediaUrl = (url: string | null | undefined): boolean => {
  const parsed = parsedWebUrl(url);
  return !!parsed && parsed.protocol === 'https:' && parsed.hostname.toLowerCase() === endpoints.gifMediaHost;
};

/** Remote media shown inline: only from the GIF provider's media host or the product's own hosts. */
export function isTrustedMediaUrl(url: string | null | undefined): boolean {
  const parsed = parsedWebUrl(url);
  if (!parsed) return false;
  return isGifMediaUrl(url) || ownHosts().includes(parsed.host.toLowerCase());
}

/** A preview that is the image itself (a GIF, or a link straight to an image we may load). */
export function isMediaEmbed(preview: LinkPreview): boolean {
  const imageUrl = preview.imageUrl;
  if (!imageUrl || !isTrustedMediaUrl(imageUrl)) return false;
  return preview.siteName === GIF_PROVIDER_SITE || preview.url === imageUrl;
}

export const hostWithoutWww = (url: string | null | undefined): string | null =>
  parsedWebUrl(url)?.hostname.replace(/^www\./i, '') || null;

/** Sizes as people read them: bytes, then KB and MB with one decimal. */
export function formatFileSize(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes < 0) return '';
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1048576).toFixed(1)} MB`;
}

/** The file name a saved embed gets. */
export function embedFileName(url: string, title: string | null): string {
  let lastSegment: string;
  let path = '';
  try {
    path = new URL(url).pathname;
    lastSegment = decodeURIComponent(path.split('/').pop() ?? '');
  } catch {
    lastSegment = '';
  }
  if (lastSegment.includes('.')) return lastSegment;
  const base = (title || 'media').replace(/[^\p{L}\p{N}._-]+/gu, '_');
  const lower = (path || url).toLowerCase();
  return `${base}${lower.endsWith('.gif') ? '.gif' : lower.endsWith('.webp') ? '.webp' : '.png'}`;
}
