import type { Member, Role } from '../../../core/api/types';
import { compareRolesByRank } from '../../../core/permissions/rights';

export interface MentionLookup {
  userLabel(userId: string): string | null;
  userColor(userId: string): string | null;
  roleLabel(roleId: string): string | null;
  roleColor(roleId: string): string | null;
}

const validColor = (hex: string | null | undefined) => (hex && /^#[0-9a-fA-F]{3,8}$/.test(hex) ? hex : null);

/** Labels and colours from the active server's members and roles. */
export function mentionLookup(members: readonly Member[], roles: readonly Role[]): MentionLookup {
  const memberById = new Map(members.map((m) => [m.userId, m]));
  const roleById = new Map(roles.map((r) => [r.id, r]));
  const ranked = [...roles].filter((r) => !r.isSystemDefault && validColor(r.colorHex)).sort(compareRolesByRank);
  return {
    userLabel: (id) => {
      const member = memberById.get(id);
      return member ? member.nickname || member.displayName || member.username : null;
    },
    userColor: (id) => {
      const member = memberById.get(id);
      if (!member) return null;
      const owned = new Set(member.roleIds);
      return validColor(ranked.find((r) => owned.has(r.id))?.colorHex);
    },
    roleLabel: (id) => roleById.get(id)?.name ?? null,
    roleColor: (id) => validColor(roleById.get(id)?.colorHex),
  };
}

export const emptyLookup: MentionLookup = {
  userLabel: () => null,
  userColor: () => null,
  roleLabel: () => null,
  roleColor: () => null,
};
