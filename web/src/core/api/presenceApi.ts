import { http, ignore } from './request';
import type { CustomStatusRequest, PresencePreference, PresenceRecord } from './types';

export const presenceApi = {
  getMine: () => http.get<PresenceRecord>('/presence/me'),
  setStatus: (manualStatus: PresencePreference | null) =>
    http.put<PresenceRecord>('/presence/me/status', { manualStatus }),
  setCustomStatus: (body: CustomStatusRequest) => http.put<PresenceRecord>('/presence/me/custom-status', body),
  clearCustomStatus: () => http.delete<PresenceRecord>('/presence/me/custom-status'),
  setAutoIdleMinutes: (autoIdleMinutes: number) =>
    http.put<PresenceRecord>('/presence/me/auto-idle', { autoIdleMinutes }),
  reportIdle: (isIdle: boolean) => http.post('/presence/idle', { isIdle }).then(ignore),
};
