/**
 * Where a clicked notification leads: its conversation in the friends workspace, or its server
 * and channel (with a jump to the message once the timeline can take it).
 */
import { conversationApi } from '../core/api/conversationApi';
import { t } from '../core/i18n';
import { useChannelMessageStore } from '../core/messages/channelMessageStore';
import { selectForNotification } from '../core/community/activeChannelRules';
import { useConversationStore } from '../core/conversations/conversationStore';
import { toast } from '../core/toasts/toastStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import type { NotificationExtra } from '../core/notifications/nativeContent';
import { openServer } from './openServer';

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

async function openServerChannel(serverId: string, target: Target): Promise<void> {
  if (target.channelId && target.messageId) {
    useChannelMessageStore.getState().queueJumpTarget({
      serverId,
      channelId: target.channelId,
      messageId: target.messageId,
      source: 'notification',
    });
  }
  let found = true;
  try {
    await openServer(serverId, {
      choose: (current, channels) => {
        const chosen = selectForNotification(current, channels, target.channelId);
        found = chosen !== null;
        return chosen;
      },
    });
  } catch (error) {
    clearJump();
    throw error;
  }
  if (!found) clearJump();
}

/** Opens what a clicked notification is about. */
export async function openNotificationTarget(target: Target): Promise<void> {
  if (target.conversationId) return openConversation(target.conversationId);
  if (!target.serverId) return;
  return openServerChannel(target.serverId, target);
}
