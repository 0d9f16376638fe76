import type { Category, Channel } from '../../core/api/types';
import { compareText } from '../../core/i18n';

/** One entry of the tree's top level: a category or a channel outside any category. */
export type LayoutItem = { kind: 'category'; category: Category } | { kind: 'channel'; channel: Channel };

export interface CategoryBranch {
  category: Category;
  channels: Channel[];
}

const byPosition = (a: { position: number; id: string }, b: { position: number; id: string }) =>
  a.position - b.position || compareText(a.id, b.id);

export const sortByPosition = <T extends { position: number; id: string }>(list: readonly T[]): T[] =>
  [...list].sort(byPosition);

const itemKey = (item: LayoutItem) => (item.kind === 'category' ? item.category : item.channel);

/** Top-level items (categories and channels without one) in one order, and each category's channels. */
export function buildChannelTree(categories: readonly Category[], channels: readonly Channel[]) {
  const known = new Set(categories.map((c) => c.id));
  const topLevel: LayoutItem[] = [
    ...categories.map((category): LayoutItem => ({ kind: 'category', category })),
    // A channel whose category vanished shows at the top level rather than disappearing.
    ...channels
      .filter((c) => !c.categoryId || !known.has(c.categoryId))
      .map((channel): LayoutItem => ({ kind: 'channel', channel })),
  ].sort((a, b) => byPosition(itemKey(a), itemKey(b)));
  const children = new Map<string, Channel[]>();
  for (const category of categories) children.set(category.id, []);
  for (const channel of channels)
    if (channel.categoryId && known.has(channel.categoryId)) children.get(channel.categoryId)!.push(channel);
  for (const [id, list] of children) children.set(id, sortByPosition(list));
  return { topLevel, children };
}
