import { conversationApi } from '../core/api/conversationApi';
import { serverApi } from '../core/api/serverApi';
import type { Channel, ConversationSummary, Server } from '../core/api/types';
import { startSignalR } from '../core/realtime/connection';
import { useCommunityStore } from '../core/community/communityStore';
import { useConversationStore } from '../core/conversations/conversationStore';
import { refreshFriendsOverview } from '../core/friends/friendsOperations';
import { loadNotificationCenter } from '../core/notifications/notificationOperations';
import { loadOwnPresence } from '../core/presence/presenceOperations';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import { participantRow } from '../voice/participantLists';
import { createVoiceResume, type VoiceResume } from '../voice/voiceResume';
import { useVoiceStore } from '../voice/voiceStore';
import type { VoiceParticipant } from '../voice/voiceTypes';
import { selectChannel, showServer } from './serverNavigation';

/** What the start of the app page talks to; tests replace the parts they watch. */
export interface StartupDeps {
  loadServers(): Promise<Server[]>;
  /** Each of these falls back to an empty value by itself. */
  loadNotificationCenter(): Promise<void>;
  loadFriends(): Promise<void>;
  loadConversations(): Promise<void>;
  loadOwnPresence(): Promise<void>;
  startRealtime(): Promise<void>;
  openServer(serverId: string): Promise<void>;
  selectChannel(channel: Channel): void;
  voiceResume: VoiceResume | null;
}

/** The conversation list, then who sits in each conversation's call (failures skipped per call). */
export async function loadConversationsWithVoice(): Promise<void> {
  let list: ConversationSummary[];
  try {
    list = await conversationApi.getAll();
  } catch (error) {
    console.warn('[app] loading conversations failed', error);
    useConversationStore.getState().setConversationSummaries([]);
    return;
  }
  useConversationStore.getState().setConversationSummaries(list);
  const rows: Record<string, VoiceParticipant[]> = {};
  await Promise.all(
    list.map(async (conversation) => {
      try {
        rows[conversation.id] = (await conversationApi.getVoiceParticipants(conversation.id)).map((user) =>
          participantRow(user),
        );
      } catch {
        // One conversation without occupants shown is better than none shown.
      }
    }),
  );
  useVoiceStore.getState().setConversationParticipantsSnapshot(Object.keys(rows), rows);
}

export const defaultStartupDeps = (): StartupDeps => ({
  loadServers: () => serverApi.getAll(),
  loadNotificationCenter,
  loadFriends: refreshFriendsOverview,
  loadConversations: loadConversationsWithVoice,
  loadOwnPresence,
  startRealtime: startSignalR,
  openServer: showServer,
  selectChannel,
  voiceResume: createVoiceResume(),
});

/**
 * Reopens the room a reload interrupted; true when it opened the room's place (the room's server,
 * even if the room itself is gone). Whenever no room is rejoined, the restored intent is discarded.
 */
async function resumeVoice(deps: StartupDeps, servers: readonly Server[]): Promise<boolean> {
  const resume = deps.voiceResume;
  const record = resume?.readTarget();
  if (!record || !resume) return false;
  const conversations = useConversationStore.getState().summaries;
  if (record.conversationId && conversations[record.conversationId]) {
    const workspace = useWorkspaceStore.getState();
    workspace.setActiveWorkspace('friends');
    workspace.setSelectedConversationId(record.conversationId);
    await resume.joinConversationVoice(record.conversationId);
    return true;
  }
  if (record.serverId && servers.some((s) => s.id === record.serverId)) {
    await deps.openServer(record.serverId);
    const room = (useCommunityStore.getState().channels[record.serverId] ?? []).find(
      (c) => c.id === record.channelId && c.type === 'voice',
    );
    if (room) deps.selectChannel(room);
    else resume.discard();
    return true;
  }
  resume.discard();
  return false;
}

/**
 * The first load of the app page: everything the page shows, in parallel; then the hub, an
 * interrupted voice room, and the first server. Failures of the side loads leave empty values;
 * without a server list the page opens with no servers and no hub.
 */
export async function runAppStartup(deps: StartupDeps = defaultStartupDeps()): Promise<void> {
  const listedBefore = new Set(useCommunityStore.getState().servers.map((s) => s.id));
  const [servers] = await Promise.all([
    deps.loadServers().catch((error: unknown) => {
      console.warn('[app] loading servers failed', error);
      return null;
    }),
    deps.loadNotificationCenter(),
    deps.loadFriends(),
    deps.loadConversations(),
    deps.loadOwnPresence(),
  ]);
  if (!servers) return;
  const community = useCommunityStore.getState();
  // A server joined while the list loaded (an invite link opened at sign-in) is missing from the
  // answer; it stays listed, and it is the server the user is looking at.
  const joinedMeanwhile = community.servers.filter(
    (listed) => !listedBefore.has(listed.id) && !servers.some((loaded) => loaded.id === listed.id),
  );
  community.setServers([...servers, ...joinedMeanwhile]);
  deps.startRealtime().catch((error: unknown) => console.warn('[signalr] start failed', error));
  let resumed = false;
  try {
    resumed = await resumeVoice(deps, servers);
  } catch (error) {
    console.warn('[voice] resuming the interrupted room failed', error);
    deps.voiceResume?.discard();
  }
  if (!resumed && joinedMeanwhile.length === 0 && servers.length > 0) await deps.openServer(servers[0]!.id);
}
