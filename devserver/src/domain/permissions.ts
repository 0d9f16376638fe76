// Permission names as the client knows them, in catalogue order.
export const ALL_PERMISSIONS = [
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
  'ManageNicknames',
] as const;

export type Permission = (typeof ALL_PERMISSIONS)[number];

/** What the everyone role of a new server may do. */
export const EVERYONE_PERMISSIONS: Permission[] = [
  'CreateInvites',
  'AddReactions',
  'UseExternalEmoji',
  'ViewChannel',
  'SendMessages',
  'ReadMessageHistory',
  'Connect',
  'Speak',
  'Stream',
];

export const MODERATOR_PERMISSIONS: Permission[] = [
  ...EVERYONE_PERMISSIONS,
  'ManageMessages',
  'KickMembers',
  'MuteMembers',
  'MoveMembers',
  'TimeoutMembers',
  'ManageNicknames',
  'ManageReactions',
];

export function parsePermissions(json: string): Permission[] {
  try {
    const list = JSON.parse(json);
    return Array.isArray(list)
      ? list.filter((p): p is Permission => (ALL_PERMISSIONS as readonly string[]).includes(p))
      : [];
  } catch {
    return [];
  }
}

/** Expands a raw set: an owner or Administrator holds every permission. */
export function effectivePermissions(raw: Iterable<Permission>, isOwner: boolean): Permission[] {
  const set = new Set(raw);
  if (isOwner || set.has('Administrator')) return [...ALL_PERMISSIONS];
  return ALL_PERMISSIONS.filter((p) => set.has(p));
}
