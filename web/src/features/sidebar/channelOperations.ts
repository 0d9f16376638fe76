import { messageApi } from '../../core/api/messageApi';
import { serverApi } from '../../core/api/serverApi';
import type { Category, Channel, ChannelType, NotificationLevel } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { t } from '../../core/i18n';
import { useCommunityStore } from '../../core/community/communityStore';
import { refreshServerStructure } from '../../core/community/serverSnapshotOperations';
import { toast } from '../../core/toasts/toastStore';
import { buildChannelTree } from './channelTree';
import { moveLayoutItem, type InsertTarget } from './layoutMove';
import { saveChannelLayout } from './layoutSave';

/** A new item sorts after everything until the layout move gives it its place. */
export const NEW_ITEM_POSITION = Number.MAX_SAFE_INTEGER;
export const TOPIC_MAX = 120;

const refresh = (serverId: string) =>
  refreshServerStructure(serverId).catch((error: unknown) =>
    console.warn('[sidebar] reloading the structure failed', error),
  );

/**
 * Puts a created item at the chosen slot and saves the whole layout. Without the right to reorder
 * the service's own placement stands: a save would only be refused.
 */
async function place(
  serverId: string,
  moved: { kind: 'category' | 'channel'; id: string },
  target: InsertTarget,
  canReorder: boolean,
) {
  if (!canReorder) return refresh(serverId);
  const state = useCommunityStore.getState();
  const next = moveLayoutItem(state.categories[serverId] ?? [], state.channels[serverId] ?? [], moved, target);
  if (!next) return refresh(serverId);
  await saveChannelLayout(serverId, next);
}

/** The end of the top level, where the header and toolbar create. */
export function endOfTopLevel(serverId: string): InsertTarget {
  const state = useCommunityStore.getState();
  const { topLevel } = buildChannelTree(state.categories[serverId] ?? [], state.channels[serverId] ?? []);
  return { categoryId: null, index: topLevel.length };
}

export interface NewChannel {
  name: string;
  topic: string;
  type: ChannelType;
}

export async function createChannel(
  serverId: string,
  input: NewChannel,
  target: InsertTarget,
  canReorder: boolean,
): Promise<boolean> {
  let created: Channel;
  try {
    created = await serverApi.createChannel(serverId, { ...input, categoryId: target.categoryId });
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.createChannelFailed'));
    return false;
  }
  const state = useCommunityStore.getState();
  const others = (state.channels[serverId] ?? []).filter((c) => c.id !== created.id);
  state.setChannels(serverId, [...others, { ...created, categoryId: target.categoryId, position: NEW_ITEM_POSITION }]);
  await place(serverId, { kind: 'channel', id: created.id }, target, canReorder);
  return true;
}

export async function createCategory(
  serverId: string,
  name: string,
  target: InsertTarget,
  canReorder: boolean,
): Promise<boolean> {
  let created: Category;
  try {
    created = await serverApi.createCategory(serverId, name);
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.createCategoryFailed'));
    return false;
  }
  const state = useCommunityStore.getState();
  const others = (state.categories[serverId] ?? []).filter((c) => c.id !== created.id);
  state.setCategories(serverId, [...others, { ...created, position: NEW_ITEM_POSITION }]);
  await place(serverId, { kind: 'category', id: created.id }, { categoryId: null, index: target.index }, canReorder);
  return true;
}

export async function updateChannel(
  channel: Channel,
  update: { name: string; topic: string; slowmodeSeconds: number },
): Promise<boolean> {
  try {
    await serverApi.updateChannel(channel.serverId, channel.id, channel.type, update);
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.updateChannelFailed'));
    return false;
  }
  await refresh(channel.serverId);
  return true;
}

export async function updateCategory(category: Category, name: string): Promise<boolean> {
  try {
    await serverApi.updateCategory(category.serverId, category.id, name);
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.updateCategoryFailed'));
    return false;
  }
  await refresh(category.serverId);
  return true;
}

export async function deleteLayoutItem(
  serverId: string,
  item: { kind: 'category' | 'channel'; id: string },
): Promise<boolean> {
  try {
    if (item.kind === 'channel') await serverApi.deleteChannel(serverId, item.id);
    else await serverApi.deleteCategory(serverId, item.id);
  } catch (error) {
    toast.error(
      getErrorMessage(
        error,
        item.kind === 'channel' ? 'channelSidebar.deleteChannelFailed' : 'channelSidebar.deleteCategoryFailed',
      ),
    );
    return false;
  }
  await refresh(serverId);
  return true;
}

export const NOTIFICATION_LEVELS: readonly NotificationLevel[] = ['Default', 'AllMessages', 'MentionsOnly', 'Nothing'];

export async function setChannelNotificationLevel(channelId: string, level: NotificationLevel): Promise<void> {
  try {
    await messageApi.setNotificationLevel(channelId, level);
    toast.success(t(`channelSidebar.notifications.success.${level}`));
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.notifications.failed'));
  }
}

/** The mute choices: minutes, with -1 for "until I turn it on" and 0 for unmute. */
export const MUTE_CHOICES = [
  { key: 'm15', minutes: 15 },
  { key: 'h1', minutes: 60 },
  { key: 'h8', minutes: 480 },
  { key: 'd1', minutes: 1440 },
  { key: 'forever', minutes: -1 },
  { key: 'clear', minutes: 0 },
] as const;

const CENTURY_MS = 100 * 365 * 24 * 60 * 60 * 1000;

/** The `mutedUntil` the service takes for a choice. */
export function mutedUntilFor(minutes: number, now: number = Date.now()): string | null {
  if (minutes === 0) return null;
  return new Date(now + (minutes < 0 ? CENTURY_MS : minutes * 60_000)).toISOString();
}

export async function muteChannel(channelId: string, choice: (typeof MUTE_CHOICES)[number]): Promise<void> {
  try {
    await messageApi.setMute(channelId, mutedUntilFor(choice.minutes));
    toast.success(t(`channelSidebar.muteSubmenu.success.${choice.key}`));
  } catch (error) {
    toast.error(getErrorMessage(error, 'channelSidebar.muteSubmenu.failed'));
  }
}

export const SLOWMODE_CHOICES = [0, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 21600] as const;

/** "Off", seconds below a minute, whole minutes below an hour, whole hours from there. */
export function slowmodeLabel(seconds: number): { key: string; count?: number } {
  if (seconds <= 0) return { key: 'channelSidebar.modal.slowmodeOff' };
  if (seconds < 60) return { key: 'channelSidebar.modal.slowmodeSeconds', count: seconds };
  if (seconds < 3600) return { key: 'channelSidebar.modal.slowmodeMinutes', count: Math.round(seconds / 60) };
  return { key: 'channelSidebar.modal.slowmodeHours', count: Math.round(seconds / 3600) };
}
