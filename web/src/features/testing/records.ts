import type { Category, Channel, Member, Role, Server } from '../../core/api/types';
import { member as baseMember } from '../../core/stores/testing/fixtures';

// Small community records for view and rule tests; only the fields a test names differ.

export function server(id: string, extra: Partial<Server> = {}): Server {
  return {
    id,
    name: `Server ${id}`,
    iconUrl: null,
    backgroundUrl: null,
    ownerId: 'owner',
    vanityCode: null,
    createdAt: '2024-01-01T00:00:00Z',
    memberCount: 1,
    currentUserPermissions: [],
    ...extra,
  };
}

export function role(id: string, position: number, extra: Partial<Role> = {}): Role {
  return {
    id,
    name: id,
    colorHex: null,
    permissions: [],
    position,
    isSystemDefault: false,
    displaySeparately: false,
    mentionable: false,
    ...extra,
  };
}

export function category(id: string, position: number, serverId = 's1'): Category {
  return { id, serverId, name: id, position };
}

export function channel(
  id: string,
  position: number,
  categoryId: string | null = null,
  extra: Partial<Channel> = {},
): Channel {
  return {
    id,
    serverId: 's1',
    name: id,
    type: 'text',
    topic: null,
    categoryId,
    position,
    effectivePermissions: ['ViewChannel'],
    ...extra,
  };
}

export const member = (userId: string, extra: Partial<Member> = {}): Member => baseMember(userId, extra);
