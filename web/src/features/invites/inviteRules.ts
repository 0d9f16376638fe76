import type { InviteOptions } from '../../core/api/serverApi';
import type { Invite, Server } from '../../core/api/types';
import { endpoints } from '../../core/config';
import { formatNumber, type Locale, type TranslateParams } from '../../core/i18n';
import { hasServerPermission } from '../../core/permissions/rights';
import { extractInviteCode } from './inviteCode';

/** The shareable web link of an invite, in the interface language; a pasted link gives its code's link. */
export function inviteLink(code: string, locale: Locale, origin: string = endpoints.webOrigin): string {
  return `${origin}/${locale}/invite/${encodeURIComponent(extractInviteCode(code))}`;
}

/** A text to show: its dictionary key and values. */
export interface TextRef {
  key: string;
  params?: TranslateParams;
}

const MINUTE_MS = 60_000;

/** Permanent, expired, or the time left in whole minutes rounded up, shown in its two largest units. */
export function remainingLifetime(expiresAt: string | null, now: number = Date.now()): TextRef {
  if (!expiresAt) return { key: 'serverSettings.invites.lifetimeUnlimited' };
  const left = Date.parse(expiresAt) - now;
  if (!(left > 0)) return { key: 'serverSettings.invites.lifetimeExpired' };
  const total = Math.ceil(left / MINUTE_MS);
  const days = Math.floor(total / 1440);
  const hours = Math.floor((total % 1440) / 60);
  const minutes = total % 60;
  if (days > 0) return { key: 'serverSettings.invites.lifetimeDaysHours', params: { days, hours } };
  if (hours > 0) return { key: 'serverSettings.invites.lifetimeHoursMinutes', params: { hours, minutes } };
  return { key: 'serverSettings.invites.lifetimeMinutes', params: { minutes } };
}

/** A maximum of null or 0 means the invite may be used without limit. */
export const hasUseLimit = (invite: Pick<Invite, 'maxUses'>): invite is { maxUses: number } => !!invite.maxUses;

/** The uses line: "used / max", or "used / unlimited", with the language's digit grouping. */
export function usesText(invite: Pick<Invite, 'maxUses' | 'useCount'>, locale: Locale): TextRef {
  const used = formatNumber(invite.useCount, {}, locale);
  return hasUseLimit(invite)
    ? { key: 'serverSettings.invites.uses', params: { used, max: formatNumber(invite.maxUses, {}, locale) } }
    : { key: 'serverSettings.invites.usesUnlimited', params: { used } };
}

/** A standard invite lasts 24 hours; only a permanent one is unlimited. */
export const STANDARD_INVITE_HOURS = 24;

/** What a create call asks for (the service call turns an unlimited one into no expiry). */
export function inviteCreationRequest(permanent: boolean): InviteOptions {
  return permanent ? { isUnlimited: true } : { expiresInHours: STANDARD_INVITE_HOURS, isUnlimited: false };
}

/** Who may do what with invites in a server: create standard ones, and manage (list, delete, permanent). */
export function inviteAccess(server: Server, userId: string | null): { create: boolean; manage: boolean } {
  return {
    create: hasServerPermission(server, userId, 'CreateInvites'),
    manage: hasServerPermission(server, userId, 'ManageInvites'),
  };
}
