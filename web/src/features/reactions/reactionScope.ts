import { messageApi } from '../../core/api/messageApi';
import { serverApi } from '../../core/api/serverApi';
import { userApi } from '../../core/api/userApi';
import { conversationApi } from '../../core/api/conversationApi';
import type { CustomEmoji, CustomEmojiRef, EmojiRef, Reaction, ReactionDetails } from '../../core/api/types';
import { useChannelMessageStore } from '../../core/messages/channelMessageStore';
import { useConversationStore } from '../../core/conversations/conversationStore';
import { reactToChannelMessage, reactToConversationMessage } from '../../core/messages/reactionOperations';
import type { PickedEmoji, ReactionDirection } from '../../core/messages/reactionRules';

/**
 * Where a tray's reactions live: a channel message or a conversation message. The tray is the same
 * for both; only the calls, the custom emoji source and the moderator rights differ.
 */
export interface ReactionScope {
  react(emoji: PickedEmoji, direction: ReactionDirection): Promise<void>;
  details(emoji: EmojiRef): Promise<ReactionDetails>;
  /** Moderators only, channel messages only. */
  removeUser?(userId: string, emoji: EmojiRef): Promise<void>;
  clearAll(): Promise<void>;
  /** Identifies the custom emoji source; the picker forgets its emoji when this changes. */
  emojiSourceKey: string | null;
  loadCustomEmoji?(): Promise<CustomEmoji[]>;
  /** Conversations offer the add button even on messages without reactions. */
  addButtonWhenEmpty: boolean;
}

export function channelReactionScope(channelId: string, messageId: string, serverId: string | null): ReactionScope {
  const store = () => useChannelMessageStore.getState();
  return {
    react: (emoji, direction) => reactToChannelMessage(channelId, messageId, emoji, direction),
    details: (emoji) => messageApi.getReactionDetails(channelId, messageId, emoji),
    removeUser: async (userId, emoji) => {
      const reactions = await messageApi.removeUserReaction(channelId, messageId, userId, emoji);
      if (reactions) store().setMessageReactions(channelId, messageId, reactions);
    },
    clearAll: async () => {
      await messageApi.clearAllReactions(channelId, messageId);
      store().setMessageReactions(channelId, messageId, []);
    },
    emojiSourceKey: serverId ? `server:${serverId}` : null,
    loadCustomEmoji: serverId ? () => serverApi.getEmojis(serverId) : undefined,
    addButtonWhenEmpty: false,
  };
}

export function conversationReactionScope(conversationId: string, messageId: string): ReactionScope {
  return {
    react: (emoji, direction) => reactToConversationMessage(conversationId, messageId, emoji, direction),
    details: (emoji) => conversationApi.getReactionDetails(conversationId, messageId, emoji),
    clearAll: async () => {
      await conversationApi.clearAllReactions(conversationId, messageId);
      useConversationStore.getState().setConversationMessageReactions(conversationId, messageId, []);
    },
    emojiSourceKey: 'me',
    loadCustomEmoji: () => userApi.getEmojis(),
    addButtonWhenEmpty: true,
  };
}

/** In-flight key of an emoji: the custom emoji id, else the Unicode text. */
export const emojiKeyOf = (emoji: PickedEmoji): string =>
  emoji.customEmojiId ?? emoji.customEmoji?.id ?? emoji.unicodeEmoji ?? '';

export const pickedFromReaction = (reaction: Reaction): PickedEmoji =>
  reaction.kind === 'custom' && reaction.customEmoji
    ? { customEmojiId: reaction.customEmoji.id, customEmoji: reaction.customEmoji }
    : { unicodeEmoji: reaction.unicodeEmoji ?? reaction.key };

export const emojiRefOf = (reaction: Reaction): EmojiRef =>
  reaction.kind === 'custom' && reaction.customEmoji
    ? { customEmojiId: reaction.customEmoji.id }
    : { unicodeEmoji: reaction.unicodeEmoji ?? reaction.key };

/** The name a reaction goes by: the custom emoji's name, else the Unicode text. */
export const reactionName = (reaction: Reaction, fallback: string): string =>
  (reaction.kind === 'custom' ? reaction.customEmoji?.name : reaction.unicodeEmoji) || fallback;

export const customRef = (emoji: CustomEmoji): CustomEmojiRef => ({
  id: emoji.id,
  name: emoji.name,
  imageUrl: emoji.imageUrl,
});
