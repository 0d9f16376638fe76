import type { Member, Role } from '../../core/api/types';
import { memberDisplayName } from '../../core/community/memberRules';
import { compareText } from '../../core/i18n';
import { compareRolesByRank, highestRole, memberRank } from '../../core/permissions/rights';

export interface MemberGroup {
  /** `role:{roleId}`, `online` or `offline`. */
  key: string;
  /** The role for a role group. */
  role: Role | null;
  members: Member[];
}

const byName = (a: Member, b: Member) => compareText(memberDisplayName(a), memberDisplayName(b));

/** The member's highest role that is shown as its own group. */
function displayedRole(member: Member, roles: readonly Role[]): Role | null {
  const owned = new Set(member.roleIds);
  return (
    roles.filter((r) => owned.has(r.id) && !r.isSystemDefault && r.displaySeparately).sort(compareRolesByRank)[0] ??
    null
  );
}

/**
 * Offline members in one group; everyone else under their highest displayed role, or "online".
 * Role groups come first (by rank), then online, then offline; empty groups are left out.
 */
export function groupMembers(members: readonly Member[], roles: readonly Role[]): MemberGroup[] {
  const roleGroups = new Map<string, MemberGroup>();
  const online: Member[] = [];
  const offline: Member[] = [];
  for (const member of members) {
    if (member.status === 'offline') {
      offline.push(member);
      continue;
    }
    const role = displayedRole(member, roles);
    if (!role) {
      online.push(member);
      continue;
    }
    const key = `role:${role.id}`;
    const group = roleGroups.get(key) ?? { key, role, members: [] };
    group.members.push(member);
    roleGroups.set(key, group);
  }
  const groups = [...roleGroups.values()].sort((a, b) => compareRolesByRank(a.role!, b.role!));
  for (const group of groups) group.members.sort(byName);
  online.sort(byName);
  offline.sort((a, b) => memberRank(b, roles) - memberRank(a, roles) || byName(a, b));
  if (online.length) groups.push({ key: 'online', role: null, members: online });
  if (offline.length) groups.push({ key: 'offline', role: null, members: offline });
  return groups;
}

/** The groups cut to the first `limit` members overall, in group order. */
export function windowGroups(groups: readonly MemberGroup[], limit: number): MemberGroup[] {
  const shown: MemberGroup[] = [];
  let left = limit;
  for (const group of groups) {
    if (left <= 0) break;
    const members = group.members.slice(0, left);
    left -= members.length;
    shown.push(members.length === group.members.length ? group : { ...group, members });
  }
  return shown;
}

export { highestRole };
