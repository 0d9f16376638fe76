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

/**
 * A valid hex colour at `fraction` of its own opacity, as rgba() (the desktop engine has no
 * color-mix()); anything else gives null.
 */
export function hexWithAlpha(value: unknown, fraction: number): string | null {
  const hex = hexColour(value)?.slice(1);
  if (!hex) return null;
  const digits = hex.length <= 4 ? [...hex].map((d) => d + d) : (hex.match(/../g) ?? []);
  const [r, g, b, a = 255] = digits.map((pair) => parseInt(pair, 16));
  const alpha = Math.round((a / 255) * fraction * 1000) / 1000;
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

/** The colour of the member's highest role with a valid colour (non-default roles only). */
export function memberRoleColour(member: Member, roles: readonly Role[]): string | null {
  const owned = new Set(member.roleIds);
  const coloured = roles.filter((r) => owned.has(r.id) && !r.isSystemDefault && hexColour(r.colorHex));
  return coloured.sort(compareRolesByRank)[0]?.colorHex ?? null;
}
