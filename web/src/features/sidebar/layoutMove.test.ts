import { category, channel } from '../../test/fixtures/records';
import { buildChannelTree } from './channelTree';
import { moveLayoutItem, type InsertTarget, type MovedItem } from './layoutMove';

// Top level: #lobby (0), Info (1), Chat (2), #misc (3). Info holds #rules, #news; Chat holds #general.
const categories = [category('Info', 1), category('Chat', 2)];
const channels = [
  channel('lobby', 0),
  channel('rules', 0, 'Info'),
  channel('news', 1, 'Info'),
  channel('general', 0, 'Chat'),
  channel('misc', 3),
];

/** The tree as text: "lobby | Info[rules news] | ..." */
function shape(state: { categories: typeof categories; channels: typeof channels }): string {
  const tree = buildChannelTree(state.categories, state.channels);
  return tree.topLevel
    .map((item) =>
      item.kind === 'channel'
        ? item.channel.id
        : `${item.category.id}[${tree.children
            .get(item.category.id)!
            .map((c) => c.id)
            .join(' ')}]`,
    )
    .join(' | ');
}

describe('moveLayoutItem', () => {
  it.each<[string, MovedItem, InsertTarget, string]>([
    [
      'first item to the slot after the last',
      { kind: 'channel', id: 'lobby' },
      { categoryId: null, index: 4 },
      'Info[rules news] | Chat[general] | misc | lobby',
    ],
    [
      'first item between the second and third',
      { kind: 'channel', id: 'lobby' },
      { categoryId: null, index: 2 },
      'Info[rules news] | lobby | Chat[general] | misc',
    ],
    [
      'a channel into a category',
      { kind: 'channel', id: 'misc' },
      { categoryId: 'Chat', index: 0 },
      'lobby | Info[rules news] | Chat[misc general]',
    ],
    [
      'a channel between categories',
      { kind: 'channel', id: 'news' },
      { categoryId: 'Chat', index: 1 },
      'lobby | Info[rules] | Chat[general news] | misc',
    ],
    [
      'down inside its own category',
      { kind: 'channel', id: 'rules' },
      { categoryId: 'Info', index: 2 },
      'lobby | Info[news rules] | Chat[general] | misc',
    ],
    [
      'a channel out to the top level',
      { kind: 'channel', id: 'general' },
      { categoryId: null, index: 0 },
      'general | lobby | Info[rules news] | Chat[] | misc',
    ],
    [
      'a category among categories',
      { kind: 'category', id: 'Chat' },
      { categoryId: null, index: 1 },
      'lobby | Chat[general] | Info[rules news] | misc',
    ],
    [
      'an index past the end, clamped',
      { kind: 'channel', id: 'rules' },
      { categoryId: 'Chat', index: 99 },
      'lobby | Info[news] | Chat[general rules] | misc',
    ],
  ])('%s', (_label, moved, target, expected) => {
    const result = moveLayoutItem(categories, channels, moved, target);
    expect(result && shape(result)).toBe(expected);
  });

  it('renumbers every position and sets categoryId from the new place', () => {
    const result = moveLayoutItem(
      categories,
      channels,
      { kind: 'channel', id: 'general' },
      { categoryId: null, index: 0 },
    )!;
    const general = result.channels.find((c) => c.id === 'general')!;
    expect(general).toMatchObject({ categoryId: null, position: 0 });
    expect(result.categories.map((c) => [c.id, c.position])).toEqual([
      ['Info', 2],
      ['Chat', 3],
    ]);
    expect(result.channels.find((c) => c.id === 'misc')!.position).toBe(4);
  });

  it.each<[string, MovedItem, InsertTarget]>([
    ['a category aimed into a category', { kind: 'category', id: 'Info' }, { categoryId: 'Chat', index: 0 }],
    ['an unknown item', { kind: 'channel', id: 'ghost' }, { categoryId: null, index: 0 }],
  ])('changes nothing for %s', (_label, moved, target) => {
    expect(moveLayoutItem(categories, channels, moved, target)).toBeNull();
  });

  it('places a new channel (largest position) at a slot inside a category and leaves the inputs alone', () => {
    const created = channel('fresh', Number.MAX_SAFE_INTEGER, 'Info');
    const input = [...channels, created];
    const result = moveLayoutItem(
      categories,
      input,
      { kind: 'channel', id: 'fresh' },
      { categoryId: 'Info', index: 1 },
    )!;
    expect(shape(result)).toBe('lobby | Info[rules fresh news] | Chat[general] | misc');
    expect(created.position).toBe(Number.MAX_SAFE_INTEGER);
  });
});
