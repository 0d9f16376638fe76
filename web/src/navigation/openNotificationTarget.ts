/**
 * Where a clicked notification leads: its conversation in the friends workspace, or its server
 * and channel (with a jump to the message once the timeline can take it).
 */
import { conversationApi } from '../core/api/conversationApi';
import { serverApi } from '../core/api/serverApi';
import { t } from '../core/i18n';
import { useChannelMessageStore } from '../core/messages/channelMessageStore';
import { isTextLike } from '../core/community/channelRules';
import { useCommunityStore } from '../core/community/communityStore';
import { useConversationStore } from '../core/conversations/conversationStore';
import { loadServerSnapshot } from '../core/community/serverSnapshotOperations';
import { toast } from '../core/toasts/toastStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import type { NotificationExtra } from '../core/notifications/nativeContent';

export interface NavigationDeps {
  /** Adds the server's hub group (does nothing without a hub connection). */
  joinServer(serverId: string): Promise<void> | void;
}

type Target = Pick<NotificationExtra, 'serverId' | 'channelId' | 'messageId' | 'conversationId'>;

function clearJump(): void {
  const messages = useChannelMessageStore.getState();
  messages.clearPendingJumpTarget();
  messages.setJumpLoading(false);
}

async function openConversation(conversationId: string): Promise<void> {
  useWorkspaceStore.getState().setActiveWorkspace('friends');
  try {
    const summary = await conversationApi.getConversation(conversationId);
    useConversationStore.getState().upsertConversationSummary(summary);
    useWorkspaceStore.getState().setSelectedConversationId(conversationId);
  } catch {
    toast.error(t('notifications.openConversationFailed'));
  }
}

async function openServerChannel(serverId: string, target: Target, deps: NavigationDeps): Promise<void> {
  useWorkspaceStore.getState().setActiveWorkspace('server');
  if (target.channelId && target.messageId) {
    useChannelMessageStore.getState().queueJumpTarget({
      serverId,
      channelId: target.channelId,
      messageId: target.messageId,
      source: 'notification',
    });
  }
  try {
    // A server joined on another device is not listed yet.
    if (!useCommunityStore.getState().servers.some((s) => s.id === serverId)) {
      useCommunityStore.getState().setServers(await serverApi.getAll());
    }
    useCommunityStore.getState().setActiveServer(serverId);
    // The hub group follows on its own time; the channel opens without waiting for it.
    Promise.resolve()
      .then(() => deps.joinServer(serverId))
      .catch((error: unknown) => console.warn('[notifications] joining the server group failed', error));
    const channels = await loadServerSnapshot(serverId);
    const channel = channels.find((c) => c.id === target.channelId) ?? channels.find((c) => isTextLike(c.type)) ?? null;
    if (!channel) {
      clearJump();
      return;
    }
    const community = useCommunityStore.getState();
    if (isTextLike(channel.type)) community.setActiveTextChannel(channel.id);
    community.setActiveChannel(channel.id);
  } catch (error) {
    clearJump();
    throw error;
  }
}

export function createNotificationNavigation(deps: NavigationDeps) {
  return async (target: Target): Promise<void> => {
    if (target.conversationId) return openConversation(target.conversationId);
    if (!target.serverId) return;
    return openServerChannel(target.serverId, target, deps);
  };
}
