import { describe, expect, it } from 'vitest';
import type { Reaction } from '../api/types';
import { applyOwnReaction, mergeReactionFlags, type PickedEmoji, type ReactionDirection } from './reactionRules';
import { custom, unicode } from '../../test/fixtures/storeFixtures';

const brief = (list: readonly Reaction[]) => list.map((r) => `${r.key}:${r.count}${r.reactedByCurrentUser ? '*' : ''}`);

describe("the user's own reaction without a list in the answer", () => {
  it.each<[string, Reaction[], PickedEmoji, ReactionDirection, string[]]>([
    [
      'adding a new emoji appends it, counted once and mine',
      [unicode('👍', 2, false)],
      { unicodeEmoji: '🎉' },
      'add',
      ['👍:2', '🎉:1*'],
    ],
    ['adding to an emoji others used raises it', [unicode('👍', 2, false)], { unicodeEmoji: '👍' }, 'add', ['👍:3*']],
    [
      'adding one the user already has changes nothing',
      [unicode('👍', 2, true)],
      { unicodeEmoji: '👍' },
      'add',
      ['👍:2*'],
    ],
    ['removing lowers it and clears the flag', [unicode('👍', 2, true)], { unicodeEmoji: '👍' }, 'remove', ['👍:1']],
    [
      'removing the last one drops the entry',
      [unicode('👍', 1, true), unicode('🎉', 1, false)],
      { unicodeEmoji: '👍' },
      'remove',
      ['🎉:1'],
    ],
    [
      'removing an emoji not listed changes nothing',
      [unicode('👍', 1, true)],
      { unicodeEmoji: '🎉' },
      'remove',
      ['👍:1*'],
    ],
    ['custom emojis are found by id', [custom('e1', 1, false)], { customEmojiId: 'e1' }, 'add', ['e1:2*']],
    ['a selector with neither value changes nothing', [unicode('👍', 1, false)], {}, 'add', ['👍:1']],
  ])('%s', (_name, listed, emoji, direction, expected) => {
    expect(brief(applyOwnReaction(listed, emoji, direction))).toEqual(expected);
  });

  it('a new custom entry carries the picked emoji record', () => {
    const [added] = applyOwnReaction([], { customEmoji: { id: 'e2', name: 'party', imageUrl: '/p.png' } }, 'add');
    expect(added).toMatchObject({
      key: 'e2',
      kind: 'custom',
      customEmoji: { id: 'e2', name: 'party' },
      unicodeEmoji: null,
    });
  });
});

describe('lists pushed by other users', () => {
  it("takes the pushed counts but keeps the user's own flags; new emojis are not the user's", () => {
    const listed = [unicode('👍', 1, true), unicode('🎉', 1, false)];
    const pushed = [unicode('👍', 2, false), unicode('🎉', 2, true), unicode('🔥', 1, true)];
    expect(brief(mergeReactionFlags(listed, pushed))).toEqual(['👍:2*', '🎉:2', '🔥:1']);
  });
});
