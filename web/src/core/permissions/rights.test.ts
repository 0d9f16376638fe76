import { member, role, server } from '../../test/fixtures/records';
import { hasChannelPermission, hasServerPermission, highestRole, mayModerate, mayMoveMember } from './rights';
import { sidebarRights } from './sidebarRights';
import { channel } from '../../test/fixtures/records';

describe('server and channel rights', () => {
  it.each([
    ['owner without any listed permission', server('s', { ownerId: 'me' }), true],
    ['Administrator', server('s', { currentUserPermissions: ['Administrator'] }), true],
    ['the permission itself', server('s', { currentUserPermissions: ['CreateChannels'] }), true],
    ['another permission', server('s', { currentUserPermissions: ['EditChannels'] }), false],
    ['no server', null, false],
  ])('%s', (_label, s, expected) => {
    expect(hasServerPermission(s, 'me', 'CreateChannels')).toBe(expected);
  });

  it('reads channel rights from the channel, with the owner rule', () => {
    const s = server('s', { currentUserPermissions: ['Administrator'] });
    expect(hasChannelPermission(s, channel('c', 0, null, { effectivePermissions: [] }), 'me', 'SendMessages')).toBe(
      false,
    );
    expect(
      hasChannelPermission(s, channel('c', 0, null, { effectivePermissions: ['Administrator'] }), 'me', 'SendMessages'),
    ).toBe(true);
    expect(
      hasChannelPermission(
        server('s', { ownerId: 'me' }),
        channel('c', 0, null, { effectivePermissions: [] }),
        'me',
        'SendMessages',
      ),
    ).toBe(true);
  });

  it('gives the sidebar its rights, invites opening settings only there', () => {
    const rights = sidebarRights(
      server('s', { currentUserPermissions: ['ManageInvites', 'ManageChannelOrder'] }),
      'me',
    );
    expect(rights).toMatchObject({
      openSettings: true,
      reorder: true,
      create: false,
      edit: false,
      delete: false,
      isOwner: false,
    });
  });
});

describe('role hierarchy', () => {
  const roles = [
    role('everyone', 0, { isSystemDefault: true }),
    role('mod', 5),
    role('helper', 3),
    role('alsoFive', 5),
  ];
  const me = member('me', { roleIds: ['mod'] });
  const lower = member('low', { roleIds: ['helper'] });
  const equal = member('eq', { roleIds: ['alsoFive', 'everyone'] });
  const withMove = server('s', { currentUserPermissions: ['MoveMembers', 'Administrator'] });

  it('finds the highest non-default role, ties by name', () => {
    expect(highestRole(member('x', { roleIds: ['everyone', 'mod', 'alsoFive'] }), roles)?.id).toBe('alsoFive');
    expect(highestRole(member('x', { roleIds: ['everyone'] }), roles)).toBeNull();
  });

  it.each([
    ['a lower member', lower, true],
    ['a member of equal rank, even as Administrator', equal, false],
    ['the owner', member('owner', { roleIds: [] }), false],
    ['themself (the right alone is enough)', me, true],
  ])('moves %s only downwards', (_label, target, expected) => {
    expect(mayMoveMember({ server: withMove, userId: 'me', self: me, target, roles })).toBe(expected);
  });

  it('lets the owner moderate anyone but themself', () => {
    const s = server('s', { ownerId: 'me' });
    expect(mayModerate('KickMembers', { server: s, userId: 'me', self: me, target: equal, roles })).toBe(true);
    expect(mayModerate('KickMembers', { server: s, userId: 'me', self: me, target: me, roles })).toBe(false);
  });
});
