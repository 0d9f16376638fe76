import type { CustomEmojiRef, Reaction } from '../api/types';

/** The emoji a user picked: a unicode emoji, or a custom emoji (with its record when at hand). */
export interface PickedEmoji {
  unicodeEmoji?: string | null;
  customEmojiId?: string | null;
  customEmoji?: CustomEmojiRef | null;
}

export type ReactionDirection = 'add' | 'remove';

function findIndexFor(list: readonly Reaction[], emoji: PickedEmoji): number {
  if (emoji.unicodeEmoji) return list.findIndex((r) => r.kind === 'unicode' && r.unicodeEmoji === emoji.unicodeEmoji);
  const customId = emoji.customEmojiId ?? emoji.customEmoji?.id;
  return list.findIndex((r) => r.kind === 'custom' && r.customEmoji?.id === customId);
}

function newEntry(emoji: PickedEmoji, list: readonly Reaction[]): Reaction | null {
  if (emoji.unicodeEmoji) {
    const key = emoji.unicodeEmoji;
    return { key, kind: 'unicode', unicodeEmoji: key, customEmoji: null, count: 1, reactedByCurrentUser: true };
  }
  const customId = emoji.customEmojiId ?? emoji.customEmoji?.id;
  if (!customId) return null;
  const record = emoji.customEmoji ??
    list.find((r) => r.customEmoji?.id === customId)?.customEmoji ?? { id: customId, name: '', imageUrl: '' };
  return {
    key: customId,
    kind: 'custom',
    unicodeEmoji: null,
    customEmoji: record,
    count: 1,
    reactedByCurrentUser: true,
  };
}

/**
 * The list after the user's own add or remove, for answers that carry no list. Returns the same
 * list when nothing changes.
 */
export function applyOwnReaction(
  list: readonly Reaction[],
  emoji: PickedEmoji,
  direction: ReactionDirection,
): readonly Reaction[] {
  if (!emoji.unicodeEmoji && !emoji.customEmojiId && !emoji.customEmoji?.id) return list;
  const index = findIndexFor(list, emoji);
  if (index < 0) {
    if (direction === 'remove') return list;
    const entry = newEntry(emoji, list);
    return entry ? [...list, entry] : list;
  }
  const current = list[index];
  let count: number;
  if (direction === 'remove') count = Math.max(0, current.count - 1);
  else count = current.reactedByCurrentUser ? current.count : current.count + 1;
  if (count === 0) return list.filter((_, i) => i !== index);
  const next = list.slice();
  next[index] = { ...current, count, reactedByCurrentUser: direction === 'add' };
  return next;
}

/**
 * A pushed list from another user's change: counts come from the event, but whether the user reacted
 * stays what this client knows (only the user's own call sets it).
 */
export function mergeReactionFlags(listed: readonly Reaction[], incoming: readonly Reaction[]): Reaction[] {
  const ownFlags = new Map(listed.map((r) => [r.key, r.reactedByCurrentUser]));
  return incoming.map((r) => ({ ...r, reactedByCurrentUser: ownFlags.get(r.key) ?? false }));
}
