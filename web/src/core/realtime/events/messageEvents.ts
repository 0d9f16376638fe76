import type { ConversationMessage, Message, Reaction } from '../../api/types';
import { useChannelMessageStore } from '../../messages/channelMessageStore';
import { useConversationStore } from '../../conversations/conversationStore';
import { receiveChannelMessage, receiveConversationMessage } from '../../messages/messageIngestOperations';
import { reloadConversationSummary } from '../reloads';
import { isWindowInView } from '../windowAttention';
import { ownUserId } from '../../session/authStore';
import { fields, text, type EventTable } from './types';

const isMessage = (payload: unknown): payload is Message =>
  typeof fields(payload).id === 'string' && typeof fields(payload).channelId === 'string';
const isConversationMessage = (payload: unknown): payload is ConversationMessage =>
  typeof fields(payload).id === 'string' && typeof fields(payload).conversationId === 'string';
const reactionsOf = (value: unknown): Reaction[] => (Array.isArray(value) ? (value as Reaction[]) : []);

/** Messages, edits, deletions, reactions and typing in channels, threads and conversations. */
export const messageEvents: EventTable = {
  NewMessage(payload) {
    if (!isMessage(payload)) return;
    // The auth store's user, not the stored record: this event decides unread counts as it arrives.
    receiveChannelMessage(payload, ownUserId(), isWindowInView());
  },
  MessageUpdated(payload) {
    if (isMessage(payload)) useChannelMessageStore.getState().updateMessage(payload);
  },
  MessageReactionUpdated(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const messageId = text(p.messageId);
    if (channelId && messageId)
      useChannelMessageStore.getState().mergeMessageReactions(channelId, messageId, reactionsOf(p.reactions));
  },
  MessageDeleted(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const messageId = text(p.messageId);
    if (channelId && messageId) useChannelMessageStore.getState().deleteMessage(channelId, messageId);
  },
  TypingStarted(payload, { typing }) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const userId = text(p.userId);
    if (!channelId || !userId) return;
    typing.show(channelId, {
      channelId,
      userId,
      username: String(p.username ?? ''),
      displayName: String(p.displayName ?? p.username ?? ''),
    });
  },

  ConversationMessageCreated(payload) {
    if (isConversationMessage(payload)) receiveConversationMessage(payload);
  },
  ConversationMessageUpdated(payload) {
    if (isConversationMessage(payload)) useConversationStore.getState().updateMessage(payload);
  },
  ConversationMessageReactionUpdated(payload) {
    const p = fields(payload);
    const conversationId = text(p.conversationId);
    const messageId = text(p.messageId);
    if (conversationId && messageId) {
      useConversationStore
        .getState()
        .mergeConversationMessageReactions(conversationId, messageId, reactionsOf(p.reactions));
    }
  },
  ConversationMessageDeleted(payload) {
    const p = fields(payload);
    const conversationId = text(p.conversationId);
    const messageId = text(p.messageId);
    if (conversationId && messageId) useConversationStore.getState().deleteMessage(conversationId, messageId);
  },
  ConversationTypingStarted(payload, { typing }) {
    const p = fields(payload);
    const conversationId = text(p.conversationId);
    const userId = text(p.userId);
    if (!conversationId || !userId) return;
    typing.show(conversationId, {
      channelId: conversationId,
      userId,
      username: String(p.username ?? ''),
      displayName: String(p.displayName ?? p.username ?? ''),
    });
  },
  ConversationUpdated(payload) {
    const conversationId = text(fields(payload).conversationId);
    if (conversationId) return reloadConversationSummary(conversationId);
  },
};
