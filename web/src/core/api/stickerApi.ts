import { http, ignore, path } from './request';
import type { Sticker, UploadSession, UploadSessionRequest } from './types';

export const stickerApi = {
  list: (serverId: string) => http.get<Sticker[]>(path`/servers/${serverId}/stickers`),
  createUploadSession: (serverId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(path`/servers/${serverId}/stickers/upload-session`, body),
  create: (serverId: string, objectKey: string, name: string) =>
    http.post<Sticker>(path`/servers/${serverId}/stickers`, { objectKey, name }),
  update: (serverId: string, stickerId: string, name: string) =>
    http.patch<Sticker>(path`/servers/${serverId}/stickers/${stickerId}`, { name }),
  delete: (serverId: string, stickerId: string) =>
    http.delete(path`/servers/${serverId}/stickers/${stickerId}`).then(ignore),
};
