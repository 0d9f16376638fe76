import type { Channel } from '../core/api/types';
import { getErrorMessage } from '../core/http/errorMessage';
import { firstTextChannel, firstTextLikeChannel, isTextLike, isVoiceLike } from '../core/community/channelRules';
import { useCommunityStore } from '../core/community/communityStore';
import { sortConversations, useConversationStore } from '../core/conversations/conversationStore';
import { markChannelRead } from '../core/notifications/notificationOperations';
import { useReadStateStore } from '../core/messages/readStateStore';
import { refreshServerStructure } from '../core/community/serverSnapshotOperations';
import { toast } from '../core/toasts/toastStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import { useVoiceStore } from '../voice/voiceStore';
import { joinVoiceChannel, leaveVoiceRoom } from '../voice/voiceService';
import { openServer } from './openServer';

// What moves the user around the app page. These drive the stores; the views only call them.

const community = () => useCommunityStore.getState();

/** Shows a server from the rail or start-up: the loaded structure decides the channel; a failure is shown. */
export async function showServer(serverId: string): Promise<void> {
  useVoiceStore.getState().setActiveScreenShare(null);
  try {
    await openServer(serverId);
  } catch (error) {
    toast.error(getErrorMessage(error));
  }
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

/**
 * The leave of the views (the dock's button): a centre showing a voice room goes back to the text
 * channel the user came from (else the server's first text channel) before the room is left, so
 * the page does not stay on a room the user is no longer in.
 */
export async function leaveVoiceForViews(): Promise<void> {
  const { activeServerId, activeChannelId, activeTextChannelId } = community();
  const channels = activeServerId ? (community().channels[activeServerId] ?? []) : [];
  const shown = channels.find((c) => c.id === activeChannelId);
  if (shown && isVoiceLike(shown.type)) {
    const cameFrom = channels.find((c) => c.id === activeTextChannelId && isTextLike(c.type));
    const back = cameFrom ?? firstTextChannel(channels) ?? firstTextLikeChannel(channels);
    if (back) selectChannel(back);
  }
  await leaveVoiceRoom();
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
