/**
 * One signed-in client as a test sees it: the real session, service objects, stores and hub
 * connection. Import it after `vi.resetModules()` to get a second, independent client in the same
 * process.
 */
import { authApi } from '../../core/api/authApi';
import { messageApi } from '../../core/api/messageApi';
import { serverApi } from '../../core/api/serverApi';
import {
  joinChannel,
  joinedGroups,
  joinServer,
  sendTyping,
  startSignalR,
  stopSignalR,
} from '../../core/realtime/connection';
import { useConnectionStore } from '../../core/realtime/connectionStore';
import { setWindowInViewForTests } from '../../core/realtime/windowAttention';
import { storeSession, useAuthStore } from '../../core/session/authStore';
import { useChannelMessageStore } from '../../core/messages/channelMessageStore';
import { useCommunityStore } from '../../core/community/communityStore';
import {
  loadJumpContext,
  loadLatestChannelMessages,
  loadOlderChannelMessages,
} from '../../core/messages/messageLoadingOperations';
import { reactToChannelMessage } from '../../core/messages/reactionOperations';
import { syncReadMarker } from '../../core/messages/readReceiptOperations';
import { useReadStateStore } from '../../core/messages/readStateStore';
import { loadServerSnapshot } from '../../core/community/serverSnapshotOperations';

/** The hub as the tests drive it. */
export const realtime = { startSignalR, stopSignalR, joinChannel, joinedGroups, sendTyping, useConnectionStore };
export { messageApi, serverApi, setWindowInViewForTests };
export { useChannelMessageStore, useCommunityStore, useReadStateStore };
export {
  loadJumpContext,
  loadLatestChannelMessages,
  loadOlderChannelMessages,
  loadServerSnapshot,
  reactToChannelMessage,
  syncReadMarker,
};

export async function signIn(identifier: string, password: string): Promise<string> {
  const session = await authApi.login(identifier, password);
  storeSession(session);
  return useAuthStore.getState().user?.id ?? '';
}

/** Lists the servers, opens the first one (snapshot and hub group) and returns its channels. */
export async function openFirstServer() {
  const servers = await serverApi.getAll();
  const community = useCommunityStore.getState();
  community.setServers(servers);
  community.setActiveServer(servers[0].id);
  const channels = await loadServerSnapshot(servers[0].id);
  await joinServer(servers[0].id);
  return { server: servers[0], channels };
}
