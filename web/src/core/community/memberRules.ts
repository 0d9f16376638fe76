import type { Member } from '../api/types';

/** The name a member is shown by: the server nickname, else the display name, else the username. */
export const memberDisplayName = (member: Member): string => member.nickname || member.displayName || member.username;

/**
 * Merges a directory page into the loaded pages: a user already listed is replaced where it stands,
 * a new one is appended. An empty page changes nothing.
 */
export function mergeDirectoryPage(listed: readonly Member[], page: readonly Member[]): readonly Member[] {
  if (page.length === 0) return listed;
  const next = listed.slice();
  const indexByUser = new Map(next.map((m, i) => [m.userId, i]));
  for (const member of page) {
    const index = indexByUser.get(member.userId);
    if (index === undefined) {
      indexByUser.set(member.userId, next.length);
      next.push(member);
    } else {
      next[index] = member;
    }
  }
  return next;
}

/** The list with `patch` merged into the user's entry; the same list when the user is absent or nothing changes. */
export function patchMember(list: readonly Member[] | undefined, userId: string, patch: Partial<Member>) {
  if (!list) return list;
  const keys = Object.keys(patch) as Array<keyof Member>;
  let changed = false;
  const next = list.map((member) => {
    if (member.userId !== userId || keys.every((key) => member[key] === patch[key])) return member;
    changed = true;
    return { ...member, ...patch };
  });
  return changed ? next : list;
}

/** Applies `patchMember` to every server's list in a map; the same map when nothing changes. */
export function patchMemberEverywhere(
  map: Record<string, readonly Member[]>,
  userId: string,
  patch: Partial<Member>,
): Record<string, readonly Member[]> {
  let changed = false;
  const next: Record<string, readonly Member[]> = {};
  for (const [serverId, list] of Object.entries(map)) {
    next[serverId] = patchMember(list, userId, patch) ?? list;
    if (next[serverId] !== list) changed = true;
  }
  return changed ? next : map;
}
