import type { Member, Role } from '../../../core/api/types';
import { hexColour, memberRoleColour } from '../../../core/community/colourRules';

export interface MentionLookup {
  userLabel(userId: string): string | null;
  userColor(userId: string): string | null;
  roleLabel(roleId: string): string | null;
  roleColor(roleId: string): string | null;
}

/** Labels and colours from the active server's members and roles. */
export function mentionLookup(members: readonly Member[], roles: readonly Role[]): MentionLookup {
  const memberById = new Map(members.map((m) => [m.userId, m]));
  const roleById = new Map(roles.map((r) => [r.id, r]));
  return {
    userLabel: (id) => {
      const member = memberById.get(id);
      return member ? member.nickname || member.displayName || member.username : null;
    },
    userColor: (id) => {
      const member = memberById.get(id);
      return member ? memberRoleColour(member, roles) : null;
    },
    roleLabel: (id) => roleById.get(id)?.name ?? null,
    roleColor: (id) => hexColour(roleById.get(id)?.colorHex),
  };
}

export const emptyLookup: MentionLookup = {
  userLabel: () => null,
  userColor: () => null,
  roleLabel: () => null,
  roleColor: () => null,
};
