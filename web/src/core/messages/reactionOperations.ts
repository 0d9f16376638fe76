import { conversationApi } from '../api/conversationApi';
import { messageApi } from '../api/messageApi';
import type { EmojiRef, Reaction } from '../api/types';
import { useChannelMessageStore } from './channelMessageStore';
import { useConversationStore } from '../conversations/conversationStore';
import { applyOwnReaction, type PickedEmoji, type ReactionDirection } from './reactionRules';

// The user's own reaction: shown at once, then replaced by the list the service answers with (so the
// user's reaction is never counted twice), or undone when the call fails.

interface ReactionTarget {
  read(): readonly Reaction[] | null;
  write(reactions: Reaction[]): void;
  call(emoji: EmojiRef, direction: ReactionDirection): Promise<Reaction[] | null>;
}

function emojiRefOf(emoji: PickedEmoji): EmojiRef | null {
  if (emoji.unicodeEmoji) return { unicodeEmoji: emoji.unicodeEmoji };
  const customEmojiId = emoji.customEmojiId ?? emoji.customEmoji?.id;
  return customEmojiId ? { customEmojiId } : null;
}

async function react(target: ReactionTarget, emoji: PickedEmoji, direction: ReactionDirection): Promise<void> {
  const ref = emojiRefOf(emoji);
  const before = target.read();
  if (!ref || before === null) return;
  const optimistic = applyOwnReaction(before, emoji, direction);
  if (optimistic !== before) target.write([...optimistic]);
  try {
    const answered = await target.call(ref, direction);
    if (answered) target.write(answered);
  } catch (error) {
    const current = target.read();
    if (current !== null && optimistic !== before) {
      // Undo only the user's own change; counts pushed meanwhile by others stay.
      const undone =
        current === optimistic ? before : applyOwnReaction(current, emoji, direction === 'add' ? 'remove' : 'add');
      target.write([...undone]);
    }
    throw error;
  }
}

export function reactToChannelMessage(
  channelId: string,
  messageId: string,
  emoji: PickedEmoji,
  direction: ReactionDirection,
) {
  const store = () => useChannelMessageStore.getState();
  return react(
    {
      read: () => store().messages[channelId]?.find((m) => m.id === messageId)?.reactions ?? null,
      write: (reactions) => store().setMessageReactions(channelId, messageId, reactions),
      call: (ref, dir) =>
        dir === 'add'
          ? messageApi.addReaction(channelId, messageId, ref)
          : messageApi.removeReaction(channelId, messageId, ref),
    },
    emoji,
    direction,
  );
}

export function reactToConversationMessage(
  conversationId: string,
  messageId: string,
  emoji: PickedEmoji,
  direction: ReactionDirection,
) {
  const store = () => useConversationStore.getState();
  return react(
    {
      read: () => store().messages[conversationId]?.find((m) => m.id === messageId)?.reactions ?? null,
      write: (reactions) => store().setConversationMessageReactions(conversationId, messageId, reactions),
      call: (ref, dir) =>
        dir === 'add'
          ? conversationApi.addReaction(conversationId, messageId, ref)
          : conversationApi.removeReaction(conversationId, messageId, ref),
    },
    emoji,
    direction,
  );
}
