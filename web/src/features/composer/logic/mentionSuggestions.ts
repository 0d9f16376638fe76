import type { Member, Role } from '../../../core/api/types';
import { toLocaleLower } from '../../../core/i18n';

export const MAX_USER_SUGGESTIONS = 8;
export const MAX_ROLE_SUGGESTIONS_EMPTY = 8;
export const MAX_ROLE_SUGGESTIONS = 5;

export type MentionSuggestion =
  { kind: 'user'; id: string; label: string; member: Member } | { kind: 'role'; id: string; label: string; role: Role };

export const memberLabel = (member: Pick<Member, 'nickname' | 'displayName' | 'username'>): string =>
  member.nickname || member.displayName || member.username;

/**
 * Users (only for a non-empty query) then roles, as one list for the arrow keys. Names match
 * when they start with the query, compared lower-cased in the interface language.
 */
export function mentionSuggestions(
  query: string,
  members: readonly Member[],
  roles: readonly Role[],
  selfId: string | null,
): MentionSuggestion[] {
  const q = toLocaleLower(query);
  const starts = (value: string | null | undefined) => !!value && toLocaleLower(value).startsWith(q);

  const users: MentionSuggestion[] = q
    ? members
        .filter((m) => m.userId !== selfId && m.mentionsEnabled !== false)
        .filter((m) => starts(m.nickname) || starts(m.displayName) || starts(m.username))
        .map((member) => ({ kind: 'user' as const, id: member.userId, label: memberLabel(member), member }))
        .sort((a, b) => a.label.localeCompare(b.label))
        .slice(0, MAX_USER_SUGGESTIONS)
    : [];

  const roleItems: MentionSuggestion[] = roles
    .filter((role) => role.mentionable && !role.isSystemDefault && (!q || starts(role.name)))
    .sort((a, b) => b.position - a.position || a.name.localeCompare(b.name))
    .slice(0, q ? MAX_ROLE_SUGGESTIONS : MAX_ROLE_SUGGESTIONS_EMPTY)
    .map((role) => ({ kind: 'role' as const, id: role.id, label: role.name, role }));

  return [...users, ...roleItems];
}
