import { plainHttp } from '../http/plainHttp';
import { readRefreshToken } from '../session/sessionPersistence';
import { http, ignore, path } from './request';
import type { AuthResponse, DeviceSession, RegisterRequest } from './types';

/** The service tells the caller's own device session apart by this header. */
function refreshTokenHeader(refreshToken: string | null) {
  return refreshToken ? { headers: { 'X-Refresh-Token': refreshToken } } : undefined;
}

export const authApi = {
  register: (body: RegisterRequest) => http.post<AuthResponse>('/auth/register', body),
  login: (identifier: string, password: string) => http.post<AuthResponse>('/auth/login', { identifier, password }),
  exchangeHandoff: (code: string) => http.post<AuthResponse>('/auth/handoff/exchange', { code }),
  /** Sent without a bearer token, and a 401 on it never starts another refresh. */
  refresh: (token: string) => plainHttp.post<AuthResponse>('/auth/refresh', { token }).then((r) => r.data),
  getSessions: (refreshToken: string | null = readRefreshToken()) =>
    http.get<DeviceSession[]>('/auth/sessions', refreshTokenHeader(refreshToken)),
  revokeSession: (sessionId: string) => http.delete(path`/auth/sessions/${sessionId}`).then(ignore),
  revokeOtherSessions: (refreshToken: string | null = readRefreshToken()) =>
    http.post('/auth/sessions/revoke-others', {}, refreshTokenHeader(refreshToken)).then(ignore),
};
