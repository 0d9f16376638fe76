import type { Channel } from '../core/api/types';
import { getErrorMessage } from '../core/http/errorMessage';
import { joinServer } from '../core/realtime/connection';
import { repairAfterServerOpen } from '../core/community/activeChannelRules';
import { firstTextChannel, isVoiceLike } from '../core/community/channelRules';
import { useCommunityStore } from '../core/community/communityStore';
import { sortConversations, useConversationStore } from '../core/conversations/conversationStore';
import { markChannelRead } from '../core/notifications/notificationOperations';
import { useReadStateStore } from '../core/messages/readStateStore';
import { refreshServerStructure, loadServerSnapshot } from '../core/community/serverSnapshotOperations';
import { toast } from '../core/toasts/toastStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import { useVoiceStore } from '../voice/voiceStore';
import { joinVoiceChannel, leaveVoiceChannel } from '../features/layout/navigation/voiceLink';

// The handlers of the app page that move the user around. They drive the stores; the views only
// call them.

const community = () => useCommunityStore.getState();

function joinServerGroup(serverId: string): void {
  joinServer(serverId).catch((error: unknown) => console.warn('[app] joining the server group failed', error));
}

/** Shows a server: the first text channel at once, then the loaded structure decides. */
export async function openServer(serverId: string): Promise<void> {
  useVoiceStore.getState().setActiveScreenShare(null);
  useWorkspaceStore.getState().setActiveWorkspace('server');
  community().setActiveServer(serverId);
  joinServerGroup(serverId);
  let channels: Channel[];
  try {
    channels = await loadServerSnapshot(serverId);
  } catch (error) {
    toast.error(getErrorMessage(error));
    return;
  }
  const state = community();
  // The user may have moved on while the structure loaded.
  if (state.activeServerId !== serverId) return;
  const repaired = repairAfterServerOpen(state, channels);
  state.setActiveTextChannel(repaired.activeTextChannelId);
  state.setActiveChannel(repaired.activeChannelId);
}

/** A voice channel is joined; any other channel is shown and counts as read. */
export function selectChannel(channel: Channel): void {
  useVoiceStore.getState().setActiveScreenShare(null);
  if (channel.type === 'voice') {
    community().setActiveChannel(channel.id);
    joinVoiceChannel(channel.id).catch((error: unknown) => console.warn('[voice] join failed', error));
    return;
  }
  useReadStateStore.getState().clearCount(channel.id);
  void markChannelRead(channel.id);
  community().setActiveTextChannel(channel.id);
  community().setActiveChannel(channel.id);
}

/** Back to the text channel the user came from, then out of the voice room. */
export async function leaveVoice(): Promise<void> {
  const state = community();
  const channels = state.activeServerId ? state.channels[state.activeServerId] ?? [] : [];
  const back = state.activeTextChannelId ?? firstTextChannel(channels)?.id ?? null;
  state.setActiveChannel(back);
  await leaveVoiceChannel();
}

/** The home space with the newest conversation when nothing is chosen there yet. */
export function openHome(): void {
  useVoiceStore.getState().setActiveScreenShare(null);
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  if (workspace.selectedConversationId || workspace.selectedDirectContact) return;
  const first = sortConversations(useConversationStore.getState().summaries)[0];
  if (first) workspace.setSelectedConversationId(first.id);
}

export function refreshStructure(serverId: string): Promise<void> {
  return refreshServerStructure(serverId);
}

/** Whether the user's voice room is a channel of this server. */
export function voiceRoomIsIn(serverId: string): boolean {
  const voiceChannelId = useVoiceStore.getState().activeChannelId;
  if (!voiceChannelId) return false;
  return (community().channels[serverId] ?? []).some((c) => c.id === voiceChannelId && isVoiceLike(c.type));
}
