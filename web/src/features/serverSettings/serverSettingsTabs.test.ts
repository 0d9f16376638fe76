import type { Server } from '../../core/api/types';
import { defaultTab, visibleTabs, type ServerSettingsTabId } from './serverSettingsTabs';

const server = (permissions: string[]): Server => ({
  id: 's1',
  name: 'S',
  iconUrl: null,
  backgroundUrl: null,
  ownerId: 'owner',
  vanityCode: null,
  createdAt: 't',
  memberCount: 1,
  currentUserPermissions: permissions,
});

const ALL = new Set<ServerSettingsTabId>([
  'general',
  'permissions',
  'roles',
  'reactionRoles',
  'emojis',
  'stickers',
  'sounds',
  'directory',
  'moderation',
  'bans',
  'invites',
]);

describe('server settings tabs', () => {
  it.each([
    ['the owner', 'owner', [], ALL, [...ALL], 'general'],
    ['kick only', 'me', ['KickMembers'], ALL, ['moderation', 'bans'], 'moderation'],
    ['create invites only', 'me', ['CreateInvites'], ALL, ['invites'], 'invites'],
    [
      'manage settings, with only the directory built',
      'me',
      ['ManageServerSettings'],
      new Set(['directory']),
      ['directory'],
      'directory',
    ],
    ['the owner, with only the directory built', 'owner', [], new Set(['directory']), ['directory'], 'directory'],
    ['no rights', 'me', ['SendMessages'], ALL, [], null],
  ] as const)('%s', (_, userId, permissions, available, tabs, first) => {
    const who = { server: server([...permissions]), userId };
    const visible = visibleTabs(who, available as ReadonlySet<ServerSettingsTabId>);
    expect(visible).toEqual(tabs);
    expect(defaultTab(who, visible)).toBe(first);
  });
});
