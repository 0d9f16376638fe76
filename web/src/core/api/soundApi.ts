import { http, ignore, path } from './request';
import type { Sound, UploadSession, UploadSessionRequest } from './types';

export const soundApi = {
  list: (serverId: string) => http.get<Sound[]>(path`/servers/${serverId}/sounds`),
  createUploadSession: (serverId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(path`/servers/${serverId}/sounds/upload-session`, body),
  /** `durationMs` is null when the clip's length could not be read. */
  create: (serverId: string, objectKey: string, name: string, durationMs: number | null) =>
    http.post<Sound>(path`/servers/${serverId}/sounds`, { objectKey, name, durationMs }),
  update: (serverId: string, soundId: string, name: string) =>
    http.patch<Sound>(path`/servers/${serverId}/sounds/${soundId}`, { name }),
  delete: (serverId: string, soundId: string) => http.delete(path`/servers/${serverId}/sounds/${soundId}`).then(ignore),
  play: (channelId: string, soundId: string) =>
    http.post(path`/channels/${channelId}/soundboard/play`, { soundId }).then(ignore),
};
