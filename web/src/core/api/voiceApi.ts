import { http, ignore, path } from './request';
import type { VoiceJoinAnswer } from './types';

export const voiceApi = {
  joinChannel: (channelId: string) => http.post<VoiceJoinAnswer>(path`/channels/${channelId}/voice/join`),
  leaveChannel: (channelId: string) => http.post(path`/channels/${channelId}/voice/leave`).then(ignore),
};
