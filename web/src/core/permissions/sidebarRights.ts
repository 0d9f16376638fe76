import type { Server } from '../api/types';
import { hasServerPermission, isOwner } from './rights';

/** What the channel sidebar offers in one server. */
export interface SidebarRights {
  openSettings: boolean;
  createInvite: boolean;
  create: boolean;
  edit: boolean;
  delete: boolean;
  reorder: boolean;
  moveMembers: boolean;
  isOwner: boolean;
}

export function sidebarRights(server: Server | null | undefined, userId: string | null | undefined): SidebarRights {
  const may = (permission: Parameters<typeof hasServerPermission>[2]) =>
    hasServerPermission(server, userId, permission);
  return {
    openSettings: may('ManageServerSettings') || may('ManageRoles') || may('ManageInvites'),
    createInvite: may('CreateInvites'),
    create: may('CreateChannels'),
    edit: may('EditChannels'),
    delete: may('DeleteChannels'),
    reorder: may('ManageChannelOrder'),
    moveMembers: may('MoveMembers'),
    isOwner: isOwner(server, userId),
  };
}

/** The server rail's "Server settings": owner, server settings or roles (not invites). */
export const mayOpenServerSettingsFromRail = (
  server: Server | null | undefined,
  userId: string | null | undefined,
): boolean =>
  isOwner(server, userId) ||
  (!!server && (server.currentUserPermissions ?? []).some((p) => p === 'ManageServerSettings' || p === 'ManageRoles'));
