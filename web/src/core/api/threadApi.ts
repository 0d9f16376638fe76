import { http, ignore, path, withQuery } from './request';
import type { Thread } from './types';

export const threadApi = {
  /** An answer without a list counts as none. */
  list: (channelId: string, archived = false, limit = 25) =>
    http
      .get<{ threads?: Thread[] }>(withQuery(path`/channels/${channelId}/threads`, { archived, limit }))
      .then((answer) => ({ threads: Array.isArray(answer?.threads) ? answer.threads : [] })),
  create: (channelId: string, name: string, rootMessageId: string, autoArchiveMinutes: number) =>
    http.post<Thread>(path`/channels/${channelId}/threads`, { name, rootMessageId, autoArchiveMinutes }),
  get: (threadId: string) => http.get<Thread>(path`/threads/${threadId}`),
  update: (threadId: string, isLocked: boolean) => http.patch<Thread>(path`/threads/${threadId}`, { isLocked }),
  archive: (threadId: string) => http.post<Thread>(path`/threads/${threadId}/archive`),
  unarchive: (threadId: string) => http.post<Thread>(path`/threads/${threadId}/unarchive`),
  delete: (threadId: string) => http.delete(path`/threads/${threadId}`).then(ignore),
};
