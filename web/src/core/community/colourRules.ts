import type { Member, Role } from '../api/types';
import { compareRolesByRank } from '../permissions/rights';

/** The dot or chip colour of a role without a valid colour of its own. */
export const PLAIN_ROLE_COLOUR = '#5c6578';

const HEX_COLOUR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/**
 * A colour from the service as it may reach an inline style: only `#rgb`, `#rgba`, `#rrggbb` or
 * `#rrggbbaa`; anything else (names, functions, a value carrying more declarations) gives `fallback`.
 */
export function hexColour(value: unknown): string | null;
export function hexColour(value: unknown, fallback: string): string;
export function hexColour(value: unknown, fallback: string | null = null): string | null {
  return typeof value === 'string' && HEX_COLOUR.test(value) ? value : fallback;
}

/** The colour of the member's highest role with a valid colour (non-default roles only). */
export function memberRoleColour(member: Member, roles: readonly Role[]): string | null {
  const owned = new Set(member.roleIds);
  const coloured = roles.filter((r) => owned.has(r.id) && !r.isSystemDefault && hexColour(r.colorHex));
  return coloured.sort(compareRolesByRank)[0]?.colorHex ?? null;
}
