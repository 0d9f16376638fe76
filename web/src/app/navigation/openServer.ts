import { serverApi } from '../../core/api/serverApi';
import type { Server } from '../../core/api/types';
import { isTextLike } from '../../core/community/channelRules';
import { useCommunityStore } from '../../core/community/communityStore';
import { loadServerSnapshot } from '../../core/community/serverSnapshotOperations';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { joinServerGroupIfConnected } from './serverGroups';

const holds = (serverId: string) => useCommunityStore.getState().servers.some((server) => server.id === serverId);

/**
 * Shows a server after an invite: records it in the server list, makes it active, joins its
 * hub group and loads its snapshot, then picks its first text-like channel.
 */
export async function openServer(serverId: string, record?: Server): Promise<void> {
  if (record) {
    const community = useCommunityStore.getState();
    if (holds(serverId)) community.updateServer(record);
    else community.addServer(record);
  } else if (!holds(serverId)) {
    const fetched = await serverApi.getServer(serverId);
    // Another path (a hub event, a list load) may have added it while the request ran.
    if (!holds(serverId)) useCommunityStore.getState().addServer(fetched);
  }

  useWorkspaceStore.getState().setActiveWorkspace('server');
  useCommunityStore.getState().setActiveServer(serverId);
  joinServerGroupIfConnected(serverId);

  const channels = await loadServerSnapshot(serverId);
  const community = useCommunityStore.getState();
  // The user may have moved on while the snapshot loaded; the channels belong to this server only.
  if (community.activeServerId !== serverId) return;
  const textChannel = channels.find((channel) => isTextLike(channel.type)) ?? null;
  community.setActiveTextChannel(textChannel?.id ?? null);
  community.setActiveChannel(textChannel?.id ?? channels[0]?.id ?? null);
}
