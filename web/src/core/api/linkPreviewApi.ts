import { http } from './request';
import type { LinkPreview } from './types';

export const linkPreviewApi = {
  /** The composer cancels a resolve that the typed text has outrun. */
  resolve: (url: string, signal?: AbortSignal) => http.post<LinkPreview>('/link-previews/resolve', { url }, { signal }),
};
