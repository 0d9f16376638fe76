import { http, withQuery } from './request';
import type { SearchResult, SearchScope } from './types';

export interface SearchQuery {
  q: string;
  scope: SearchScope;
  serverId?: string | null;
  channelId?: string | null;
  limit?: number;
  cursor?: string | null;
}

export const searchApi = {
  search: (query: SearchQuery) =>
    http.get<{ results: SearchResult[] }>(withQuery('/search', { ...query, limit: query.limit ?? 25 })),
};
