import { inviteApi } from '../../core/api/inviteApi';
import { serverApi } from '../../core/api/serverApi';
import { useCommunityStore } from '../../core/community/communityStore';
import { showServer } from '../../navigation/serverNavigation';

/**
 * Joins a listed server by its directory invite and opens it the way the rail does, so its
 * channels are loaded and shown. Rejects only when the join itself failed.
 */
export async function joinListedServer(inviteCode: string): Promise<void> {
  const server = await inviteApi.join(inviteCode);
  const community = useCommunityStore.getState();
  community.addServer(server);
  try {
    community.setServers(await serverApi.getAll());
  } catch (error) {
    // The joined server is listed from the join's answer already.
    console.warn('[directory] reloading the server list failed', error);
  }
  await showServer(server.id);
}
