import { http, ignore, path, withQuery } from './request';
import type { ServerEvent } from './types';

export const serverEventApi = {
  list: (serverId: string, status?: string | null) =>
    http.get<ServerEvent[]>(withQuery(path`/servers/${serverId}/events`, { status })),
  create: (serverId: string, event: { name: string; startsAt: string; channelId: string; location?: string }) =>
    http.post<ServerEvent>(path`/servers/${serverId}/events`, {
      name: event.name,
      startsAt: event.startsAt,
      location: event.location ?? 'VoiceChannel',
      channelId: event.channelId,
    }),
  update: (serverId: string, eventId: string, changes: Record<string, unknown>) =>
    http.patch<ServerEvent>(path`/servers/${serverId}/events/${eventId}`, changes),
  delete: (serverId: string, eventId: string) => http.delete(path`/servers/${serverId}/events/${eventId}`).then(ignore),
  /** Marking is a POST, unmarking a DELETE on the same path. */
  setInterest: (serverId: string, eventId: string, interested: boolean) => {
    const url = path`/servers/${serverId}/events/${eventId}/interest`;
    return (interested ? http.post(url) : http.delete(url)).then(ignore);
  },
};
