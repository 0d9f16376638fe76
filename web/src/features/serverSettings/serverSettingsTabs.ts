import type { Server } from '../../core/api/types';
import type { Permission } from '../../core/permissions/permissionNames';
import { hasServerPermission } from '../../core/permissions/rights';

export type ServerSettingsTabId =
  | 'general'
  | 'permissions'
  | 'roles'
  | 'reactionRoles'
  | 'emojis'
  | 'stickers'
  | 'sounds'
  | 'directory'
  | 'moderation'
  | 'bans'
  | 'invites';

const MODERATION: readonly Permission[] = ['ManageRoles', 'KickMembers', 'MuteMembers', 'BanMembers', 'TimeoutMembers'];

/** Every tab in navigation order, with the rights of which any one shows it. */
const TAB_RIGHTS: ReadonlyArray<readonly [ServerSettingsTabId, readonly Permission[]]> = [
  ['general', ['ManageServerSettings']],
  ['permissions', ['EditChannels']],
  ['roles', ['ManageRoles']],
  ['reactionRoles', ['ManageRoles']],
  ['emojis', ['ManageCustomEmoji']],
  ['stickers', ['ManageCustomEmoji']],
  ['sounds', ['ManageCustomEmoji']],
  ['directory', ['ManageServerSettings']],
  ['moderation', MODERATION],
  ['bans', MODERATION],
  ['invites', ['CreateInvites', 'ManageInvites']],
];

/** The tab a modal opens on: the first of these the user may see. */
const DEFAULT_ORDER: readonly ServerSettingsTabId[] = [
  'general',
  'permissions',
  'roles',
  'emojis',
  'moderation',
  'invites',
];

export interface TabRights {
  server: Server;
  userId: string | null;
}

const maySee = ({ server, userId }: TabRights, rights: readonly Permission[]) =>
  rights.some((permission) => hasServerPermission(server, userId, permission));

/** The tabs the user may see among those the app has, in navigation order. */
export function visibleTabs(who: TabRights, available: ReadonlySet<ServerSettingsTabId>): ServerSettingsTabId[] {
  return TAB_RIGHTS.filter(([id, rights]) => available.has(id) && maySee(who, rights)).map(([id]) => id);
}

/**
 * The most useful tab the user may see; when that tab is not in the app (yet), the first visible
 * one; null when there is nothing to show.
 */
export function defaultTab(who: TabRights, visible: readonly ServerSettingsTabId[]): ServerSettingsTabId | null {
  const rights = new Map(TAB_RIGHTS);
  const preferred = DEFAULT_ORDER.find((id) => maySee(who, rights.get(id) ?? [])) ?? 'general';
  return visible.includes(preferred) ? preferred : (visible[0] ?? null);
}

/** The dictionary keys of a tab's header. */
export function tabHeaderKeys(id: ServerSettingsTabId): { kicker: string; title: string; body: string } {
  if (id === 'general')
    return {
      kicker: 'serverSettings.general.headerKicker',
      title: 'serverSettings.general.title',
      body: 'serverSettings.general.body',
    };
  return {
    kicker: `serverSettings.header.${id}Kicker`,
    title: `serverSettings.header.${id}Title`,
    body: `serverSettings.header.${id}Body`,
  };
}
