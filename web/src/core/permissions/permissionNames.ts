/** The server permissions, in the order every permission list of the interface uses. */
export const CATALOGUE_PERMISSIONS = [
  'Administrator',
  'ManageServerSettings',
  'CreateInvites',
  'ManageInvites',
  'CreateChannels',
  'EditChannels',
  'DeleteChannels',
  'ManageChannelOrder',
  'ManageRoles',
  'KickMembers',
  'MuteMembers',
  'MoveMembers',
  'ManageMessages',
  'AddReactions',
  'ManageReactions',
  'ManageCustomEmoji',
  'UseExternalEmoji',
  'BanMembers',
  'TimeoutMembers',
  'ViewChannel',
  'SendMessages',
  'ReadMessageHistory',
  'Connect',
  'Speak',
  'Stream',
] as const;

/** Checked by the rights rules (nicknames) but not offered by the role editor. */
export const EXTRA_PERMISSIONS = ['ManageNicknames'] as const;

export type Permission = (typeof CATALOGUE_PERMISSIONS)[number] | (typeof EXTRA_PERMISSIONS)[number];

/** Moderation actions that follow the role hierarchy. */
export type ModerationPermission =
  'KickMembers' | 'BanMembers' | 'TimeoutMembers' | 'MuteMembers' | 'ManageNicknames' | 'MoveMembers';
