import { http, path } from './request';
import type { StageState } from './types';

const stagePath = (channelId: string) => path`/channels/${channelId}/stage`;

export const stageApi = {
  get: (channelId: string) => http.get<StageState>(stagePath(channelId)),
  raiseHand: (channelId: string) => http.post<StageState>(`${stagePath(channelId)}/raise-hand`),
  lowerHand: (channelId: string) => http.post<StageState>(`${stagePath(channelId)}/lower-hand`),
  promote: (channelId: string, userId: string) =>
    http.post<StageState>(path`/channels/${channelId}/stage/speakers/${userId}`),
  demote: (channelId: string, userId: string) =>
    http.delete<StageState>(path`/channels/${channelId}/stage/speakers/${userId}`),
  /** A blank topic clears it. */
  updateTopic: (channelId: string, topic: string | null) =>
    http.patch<StageState>(stagePath(channelId), { topic: (topic ?? '').trim() || null }),
};
