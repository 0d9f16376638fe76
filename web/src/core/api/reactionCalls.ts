import { reactionsFrom } from './answerShapes';
import { http, ignore, withQuery } from './request';
import type { EmojiRef, ReactionDetails } from './types';

/** Only the one key the selector holds goes into a body or query. */
export function emojiSelector(emoji: EmojiRef): Record<string, string> {
  if (emoji.customEmojiId) return { customEmojiId: emoji.customEmojiId };
  if (emoji.unicodeEmoji) return { unicodeEmoji: emoji.unicodeEmoji };
  return {};
}

/** The reaction calls are the same under a channel message and a conversation message. */
export function reactionCallsFor(messagePath: string) {
  return {
    clearAllReactions: () => http.delete(`${messagePath}/reactions`).then(ignore),
    getReactionDetails: (emoji: EmojiRef) =>
      http.get<ReactionDetails>(withQuery(`${messagePath}/reactions/details`, emojiSelector(emoji))),
    /** Resolves to the new list, or null when the answer carries none. */
    addReaction: (emoji: EmojiRef) =>
      http.put<unknown>(`${messagePath}/reactions/me`, emojiSelector(emoji)).then(reactionsFrom),
    removeReaction: (emoji: EmojiRef) =>
      http.delete<unknown>(`${messagePath}/reactions/me`, emojiSelector(emoji)).then(reactionsFrom),
  };
}
