import { isAxiosError } from 'axios';
import { http, ignore, path, withQuery } from './request';
import type { DirectoryBrowseResult, DirectoryListing } from './types';

export const MAX_DIRECTORY_TAGS = 5;

/** Tags are typed as one comma-separated text. */
export function directoryTagsFrom(text: string): string[] {
  return text
    .split(',')
    .map((tag) => tag.trim().toLowerCase())
    .filter(Boolean)
    .slice(0, MAX_DIRECTORY_TAGS);
}

export const directoryApi = {
  browse: (filters: { category?: string | null; q?: string | null } = {}) =>
    http.get<DirectoryBrowseResult>(withQuery('/directory', { category: filters.category, q: filters.q || null })),
  /** Null when the server has no listing (the service answers 404); other failures pass through. */
  getListing: (serverId: string) =>
    http.get<DirectoryListing>(path`/servers/${serverId}/directory`).catch((error: unknown) => {
      if (isAxiosError(error) && error.response?.status === 404) return null;
      throw error;
    }),
  submit: (serverId: string, listing: { category: string; description: string; tags: string }) =>
    http.post<DirectoryListing>(path`/servers/${serverId}/directory`, {
      category: listing.category,
      description: listing.description.trim(),
      tags: directoryTagsFrom(listing.tags),
    }),
  withdraw: (serverId: string) => http.delete(path`/servers/${serverId}/directory`).then(ignore),
};
