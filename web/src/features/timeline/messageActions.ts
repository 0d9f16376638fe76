import { messageApi } from '../../core/api/messageApi';
import type { Message } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { t } from '../../core/i18n';
import { useChannelMessageStore } from '../../core/messages/channelMessageStore';
import { useReadStateStore } from '../../core/messages/readStateStore';
import { toast } from '../../core/toasts/toastStore';

// What the hover bar and the editor do. Each keeps the state as it was when the service refuses,
// and says so with a toast.

const store = () => useChannelMessageStore.getState();

export async function togglePin(message: Message): Promise<boolean> {
  const pinning = !message.pinnedAt;
  try {
    const answer = pinning
      ? await messageApi.pin(message.channelId, message.id)
      : await messageApi.unpin(message.channelId, message.id);
    store().updateMessage(answer ?? { ...message, pinnedAt: pinning ? new Date().toISOString() : null });
    toast.success(t(pinning ? 'chat.pinned' : 'chat.unpinned'));
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'chat.pinUpdateFailed'));
    return false;
  }
}

export async function markUnreadFrom(message: Message): Promise<void> {
  try {
    const snapshot = await messageApi.markUnread(message.channelId, message.id);
    if (snapshot) useReadStateStore.getState().applySnapshot({ ...snapshot, channelId: message.channelId });
  } catch (error) {
    toast.error(getErrorMessage(error, 'timeline.markUnread.failed'));
  }
}

/** Resolves true when the editor may close (saved, or nothing changed). */
export async function saveEdit(message: Message, encoded: string): Promise<boolean> {
  const content = encoded.trim();
  if (content === message.content) return true;
  try {
    store().updateMessage(await messageApi.edit(message.channelId, message.id, { content }));
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'chat.editFailed'));
    return false;
  }
}

/** Asks first; removes the message from the list only once the service has deleted it. */
export async function deleteWithConfirmation(
  message: Message,
  confirm: (text: string) => boolean = window.confirm.bind(window),
): Promise<void> {
  if (!confirm(t('chat.deleteConfirm'))) return;
  try {
    await messageApi.delete(message.channelId, message.id);
    store().deleteMessage(message.channelId, message.id);
  } catch (error) {
    toast.error(getErrorMessage(error, 'timeline.delete.failed'));
  }
}

export async function castVote(message: Message, optionId: string): Promise<void> {
  try {
    await messageApi.castPollVote(message.channelId, message.id, optionId);
  } catch (error) {
    toast.error(getErrorMessage(error, 'chat.poll.voteFailed'));
  }
}
