import { api } from '../http/apiClient';
import type { GifConfig } from './types';

let pending: Promise<GifConfig | null> | null = null;

function configFrom(status: number, body: unknown): GifConfig | null {
  if (status === 204 || !body || typeof body !== 'object') return null;
  const { baseUrl, apiKey, customerId } = body as Partial<GifConfig>;
  return baseUrl && apiKey ? { baseUrl, apiKey, customerId: customerId ?? '' } : null;
}

export const gifApi = {
  /**
   * Null when GIFs are off. The first request is shared by every caller for the page's life;
   * a failed one is forgotten so the next caller tries again.
   */
  getConfig(): Promise<GifConfig | null> {
    if (!pending) {
      pending = api.get<unknown>('/gifs/config').then(
        (response) => configFrom(response.status, response.data),
        (error: unknown) => {
          pending = null;
          throw error;
        },
      );
    }
    return pending;
  },
};

/** For tests: forget the shared answer. */
export function resetGifConfigCache(): void {
  pending = null;
}
