/**
 * One signed-in client as a test sees it: the real session, service objects, stores and hub
 * connection. Import it after `vi.resetModules()` to get a second, independent client in the same
 * process.
 */
import { authApi } from '../api/authApi';
import { messageApi } from '../api/messageApi';
import { serverApi } from '../api/serverApi';
import { joinChannel, joinedGroups, joinServer, sendTyping, startSignalR, stopSignalR } from '../realtime/connection';
import { useConnectionStore } from '../realtime/connectionStore';
import { setWindowInViewForTests } from '../realtime/windowAttention';
import { storeSession } from '../session/tokenRefresh';
import { useAuthStore } from '../session/authStore';
import { useChannelMessageStore } from '../stores/channelMessageStore';
import { useCommunityStore } from '../stores/communityStore';
import { loadJumpContext, loadLatestChannelMessages, loadOlderChannelMessages } from '../stores/messageLoading';
import { reactToChannelMessage } from '../stores/messageReactions';
import { syncReadMarker } from '../stores/readReceipts';
import { useReadStateStore } from '../stores/readStateStore';
import { loadServerSnapshot } from '../stores/serverSnapshot';

/** The hub as the tests drive it. */
export const realtime = { startSignalR, stopSignalR, joinChannel, joinedGroups, sendTyping, useConnectionStore };
export { messageApi, serverApi, setWindowInViewForTests };
export { useChannelMessageStore, useCommunityStore, useReadStateStore };
export { loadJumpContext, loadLatestChannelMessages, loadOlderChannelMessages, loadServerSnapshot, reactToChannelMessage, syncReadMarker };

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
