import type { Member, Server } from '../../core/api/types';
import { selectActiveServer, useCommunityStore } from '../../core/community/communityStore';
import { useOwnUserId } from '../../core/session/authStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';

/** The server the user is looking at, or null in the friends space and without one. */
export function useActiveServer(): Server | null {
  const server = useCommunityStore(selectActiveServer);
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  return workspace === 'server' ? server : null;
}

/** The user's own entry in a server's loaded member list. */
export function useOwnMember(serverId: string | null): Member | null {
  const userId = useOwnUserId();
  return useCommunityStore((s) =>
    serverId && userId ? (s.members[serverId]?.find((m) => m.userId === userId) ?? null) : null,
  );
}
