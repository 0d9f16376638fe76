import { http, path } from './request';
import type { InviteLookup, Server } from './types';

/** Unusable when expired, or when a non-zero use limit has been reached. */
export function isInviteUsable(invite: InviteLookup, now: Date = new Date()): boolean {
  if (invite.expiresAt && !(Date.parse(invite.expiresAt) > now.getTime())) return false;
  if (invite.maxUses && invite.useCount >= invite.maxUses) return false;
  return true;
}

export const inviteApi = {
  get: (code: string) => http.get<InviteLookup>(path`/invites/${code}`),
  join: (code: string) => http.post<Server>(path`/invites/${code}/join`),
};
