import type { Category, Channel } from '../../core/api/types';
import { buildChannelTree } from './channelTree';

/** Where a dragged or newly created item goes: an index at the top level or inside a category. */
export type InsertTarget = { categoryId: null; index: number } | { categoryId: string; index: number };

export interface MovedItem {
  kind: 'category' | 'channel';
  id: string;
}

export interface ChannelLayoutState {
  categories: Category[];
  channels: Channel[];
}

type Entry = { kind: 'category' | 'channel'; id: string };

const clamp = (value: number, max: number) => Math.max(0, Math.min(value, max));

/**
 * Moves one item to the target and renumbers every position. Returns null when nothing moves:
 * an unknown item, or a category aimed into a category.
 */
export function moveLayoutItem(
  categories: readonly Category[],
  channels: readonly Channel[],
  moved: MovedItem,
  target: InsertTarget,
): ChannelLayoutState | null {
  const tree = buildChannelTree(categories, channels);
  const top: Entry[] = tree.topLevel.map((item) =>
    item.kind === 'category' ? { kind: 'category', id: item.category.id } : { kind: 'channel', id: item.channel.id },
  );
  const inside = new Map<string, string[]>();
  for (const [categoryId, list] of tree.children)
    inside.set(
      categoryId,
      list.map((c) => c.id),
    );

  // Take the item out, remembering where it was.
  let fromCategory: string | null = null;
  let fromIndex = -1;
  const fromTop = top.findIndex((e) => e.kind === moved.kind && e.id === moved.id);
  if (fromTop >= 0) top.splice(fromTop, 1);
  else if (moved.kind === 'channel') {
    for (const [categoryId, ids] of inside) {
      const index = ids.indexOf(moved.id);
      if (index >= 0) {
        fromCategory = categoryId;
        fromIndex = index;
        ids.splice(index, 1);
        break;
      }
    }
  }
  if (fromTop < 0 && fromCategory === null) return null;

  if (target.categoryId === null) {
    let index = target.index;
    if (fromTop >= 0 && fromTop < index) index -= 1;
    top.splice(clamp(index, top.length), 0, { kind: moved.kind, id: moved.id });
  } else {
    const list = inside.get(target.categoryId);
    if (moved.kind === 'category' || !list) return null;
    let index = target.index;
    if (fromCategory === target.categoryId && fromIndex < index) index -= 1;
    list.splice(clamp(index, list.length), 0, moved.id);
  }

  const categoryPlace = new Map<string, number>();
  const channelPlace = new Map<string, { categoryId: string | null; position: number }>();
  top.forEach((entry, position) => {
    if (entry.kind === 'category') categoryPlace.set(entry.id, position);
    else channelPlace.set(entry.id, { categoryId: null, position });
  });
  for (const [categoryId, ids] of inside) ids.forEach((id, position) => channelPlace.set(id, { categoryId, position }));

  return {
    categories: categories.map((c) => ({ ...c, position: categoryPlace.get(c.id) ?? c.position })),
    channels: channels.map((c) => {
      const place = channelPlace.get(c.id);
      return place ? { ...c, categoryId: place.categoryId, position: place.position } : { ...c };
    }),
  };
}

/** The service's layout body: every category's and every channel's place. */
export function layoutBody({ categories, channels }: ChannelLayoutState) {
  return {
    categories: categories.map(({ id, position }) => ({ id, position })),
    channels: channels.map(({ id, categoryId, position }) => ({ id, categoryId: categoryId ?? null, position })),
  };
}
