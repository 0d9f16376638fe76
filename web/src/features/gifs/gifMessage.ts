import type { LinkPreview } from '../../core/api/types';
import type { GifResult } from './klipyClient';

/** A GIF message carries its image as a KLIPY link preview, which the timeline shows as the image. */
export function gifLinkPreview(gif: Pick<GifResult, 'fullUrl' | 'title'>): LinkPreview {
  return { url: gif.fullUrl, imageUrl: gif.fullUrl, title: gif.title || null, description: null, siteName: 'KLIPY' };
}
