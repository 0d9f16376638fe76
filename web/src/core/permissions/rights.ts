import type { Channel, Member, Role, Server } from '../api/types';
import { compareText } from '../i18n';
import type { ModerationPermission, Permission } from './permissionNames';

// What the client offers the user. The service checks every right again; these only decide
// which buttons, menus and drags appear.

const holds = (list: readonly string[] | null | undefined, permission: string) => (list ?? []).includes(permission);

export const isOwner = (server: Server | null | undefined, userId: string | null | undefined): boolean =>
  !!server && !!userId && server.ownerId === userId;

/** Owner or Administrator, else the permission in the server-wide list. */
export function hasServerPermission(
  server: Server | null | undefined,
  userId: string | null | undefined,
  permission: Permission,
): boolean {
  if (!server) return false;
  if (isOwner(server, userId)) return true;
  const granted = server.currentUserPermissions;
  return holds(granted, 'Administrator') || holds(granted, permission);
}

/** Owner, else the channel's effective permissions (Administrator included). */
export function hasChannelPermission(
  server: Server | null | undefined,
  channel: Channel | null | undefined,
  userId: string | null | undefined,
  permission: Permission,
): boolean {
  if (!server || !channel) return false;
  if (isOwner(server, userId)) return true;
  return channelAllows(channel, permission);
}

/** The channel's effective permissions alone, without the owner rule (visibility lists). */
export const channelAllows = (channel: Channel, permission: Permission): boolean =>
  holds(channel.effectivePermissions, 'Administrator') || holds(channel.effectivePermissions, permission);

/** Higher position first, then name. */
export const compareRolesByRank = (a: Role, b: Role): number => b.position - a.position || compareText(a.name, b.name);

/** The member's most powerful role that exists and is not the everyone role. */
export function highestRole(member: Member | null | undefined, roles: readonly Role[]): Role | null {
  if (!member) return null;
  const owned = new Set(member.roleIds);
  const candidates = roles.filter((role) => owned.has(role.id) && !role.isSystemDefault);
  return candidates.sort(compareRolesByRank)[0] ?? null;
}

/** The position of the highest role; 0 without one. */
export const memberRank = (member: Member | null | undefined, roles: readonly Role[]): number =>
  highestRole(member, roles)?.position ?? 0;

export interface ModerationInput {
  server: Server | null | undefined;
  userId: string | null | undefined;
  /** The user's own member record. */
  self: Member | null | undefined;
  target: Member;
  roles: readonly Role[];
}

/** Kick, ban, time out, mute, nicknames and moving others: only downwards in the hierarchy. */
export function mayModerate(
  permission: ModerationPermission,
  { server, userId, self, target, roles }: ModerationInput,
): boolean {
  if (!server || !userId) return false;
  if (isOwner(server, userId)) return target.userId !== userId;
  if (!self || target.userId === userId || target.userId === server.ownerId) return false;
  if (!hasServerPermission(server, userId, permission)) return false;
  return memberRank(target, roles) < memberRank(self, roles);
}

/** Moving oneself needs only the right; moving others follows the hierarchy. */
export function mayMoveMember(input: ModerationInput): boolean {
  if (input.target.userId === input.userId) return hasServerPermission(input.server, input.userId, 'MoveMembers');
  return mayModerate('MoveMembers', input);
}
