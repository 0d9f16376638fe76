import { serverApi } from '../api/serverApi';
import { useCommunityStore } from './communityStore';

/** Loads the next directory page of a server; does nothing while one loads or after the last page. */
export async function loadMoreMembers(serverId: string): Promise<void> {
  const state = useCommunityStore.getState();
  const paging = state.memberDirectoryState[serverId];
  if (!paging || paging.loading || !paging.nextCursor) return;
  state.setMemberDirectoryLoading(serverId, true);
  try {
    const page = await serverApi.getMemberDirectoryPage(serverId, paging.nextCursor);
    useCommunityStore.getState().appendMemberDirectoryPage(serverId, page);
  } catch (error) {
    useCommunityStore.getState().setMemberDirectoryLoading(serverId, false);
    throw error;
  }
}
