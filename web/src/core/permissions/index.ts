/**
 * Permission names and the rights checks of the client. The service enforces every right; these
 * decide what the interface offers.
 */
export { CATALOGUE_PERMISSIONS, EXTRA_PERMISSIONS, type Permission, type ModerationPermission } from './permissionNames';
export {
  isOwner,
  hasServerPermission,
  hasChannelPermission,
  channelAllows,
  compareRolesByRank,
  highestRole,
  memberRank,
  mayModerate,
  mayMoveMember,
  type ModerationInput,
} from './rights';
export { sidebarRights, mayOpenServerSettingsFromRail, type SidebarRights } from './sidebarRights';
